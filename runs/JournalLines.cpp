/*
 * Builds the tab-separated text of journal lines from engine events and results. Names go through
 * JournalName as bytes, and worded parts are turned into bytes and pass the same escaping, so a
 * tab in the result is a separator and nothing else. The strings carry no time and no line feed;
 * whoever writes them adds those.
 */
#include "runs/JournalLines.h"

#include "base/PathBytes.h"
#include "runs/JobPaths.h"
#include "runs/JournalNames.h"
#include "runs/TaskVerdict.h"
#include "text/JournalTexts.h"
#include "text/RunTexts.h"

namespace {

// A text in words as one field: a name in it may hold a line break or a tab.
std::string WordsField(const wxString& words)
{
    return JournalName(PathToBytes(words));
}

const UiText& TriggerText(RunTrigger trigger)
{
    switch (trigger) {
    case TriggerStart: return texts::TriggerStartWord;
    case TriggerExit: return texts::TriggerExitWord;
    case TriggerTimer: return texts::TriggerTimerWord;
    case TriggerManual: return texts::TriggerManualWord;
    // Leaves the switch, so the return below also serves a value outside the enum.
    case TriggerOnce: break;
    }
    return texts::TriggerOnceWord;
}

}  // namespace

std::string FileEventFields(const engine::FileEvent& event)
{
    std::string fields = WordsField(FileActionWord(event.action)) + '\t' +
                         WordsField(FileReasonWords(event.reason, event.days)) + '\t' + JournalName(event.path);
    // Only a kept version has this fourth field; for other actions the line ends after the path.
    if (event.action == engine::FileAction::Versioned)
        fields += '\t' + JournalName(event.other);
    return fields;
}

std::string ErrorFields(const engine::EngineError& error)
{
    return WordsField(Tr(texts::FailedWord)) + '\t' + JournalName(error.path) + '\t' + WordsField(EngineErrorText(error));
}

std::string TaskEndFields(const engine::RunJob& job, const engine::TaskResult& result)
{
    const wxString sourcePath = JobSourcePath(job, result.source);
    const wxString endText = TaskEndText(result, sourcePath);
    // The empty string tells the caller that there is no line to write.
    if (endText.empty())
        return std::string();
    return WordsField(Tr(texts::TaskWord)) + '\t' + JournalName(PathToBytes(sourcePath)) + '\t' +
           JournalName(PathToBytes(JobBackupPath(job, result.source, result.backup))) + '\t' + WordsField(endText);
}

std::string RunStartFields(RunTrigger trigger)
{
    return WordsField(Tr(texts::RunStartWord)) + '\t' + WordsField(Tr(TriggerText(trigger)));
}

std::string RunEndFields(RunTrigger trigger, const engine::RunReport& report)
{
    // Failure and cancelling are passed on separately, so RunOutcomeWord settles which of them the
    // line names.
    return WordsField(Tr(texts::RunEndWord)) + '\t' + WordsField(Tr(TriggerText(trigger))) + '\t' +
           WordsField(RunOutcomeWord(RunFailed(report), report.cancelled));
}
