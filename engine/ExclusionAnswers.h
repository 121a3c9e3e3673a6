// What one task's copy phase found when it tested its listed files against the task's
// exclusion masks, kept for the same task's clearing so that it need not test them again.
// One answer per entry of the listing as the copy phase left it. The listing is shared by the
// tasks of a source, each with its own masks: the answers belong to one task only.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class ExclusionAnswers {
public:
    enum class Answer : unsigned char {
        Unknown,   // not tested (not copyable, one of the program's own names, exclusion off)
        Excluded,
        Included,
    };

    // The answer for the next entry.
    void Add(Answer answer)
    {
        m_known.push_back(answer != Answer::Unknown);
        m_excluded.push_back(answer == Answer::Excluded);
    }
    // Entries past the last answer added are unknown.
    Answer At(std::size_t entry) const
    {
        if (entry >= m_known.size() || !m_known[entry])
            return Answer::Unknown;
        return m_excluded[entry] ? Answer::Excluded : Answer::Included;
    }
    std::size_t Size() const { return m_known.size(); }

private:
    std::vector<bool> m_known;
    std::vector<bool> m_excluded;
};

}  // namespace engine
