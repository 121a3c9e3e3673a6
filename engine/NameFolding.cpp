#include "engine/NameFolding.h"

#include "engine/PathList.h"
#include "engine/PathText.h"
#include "engine/SourceListing.h"

#include <wx/string.h>

namespace engine {

namespace {

bool IsAscii(std::string_view text)
{
    for (const char c : text) {
        // Plain char may be signed, where bytes from 0x80 up are negative and would pass as ASCII
        // without the cast.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

void FoldAscii(std::string& text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
}

}  // namespace

std::string FoldCase(std::string_view path)
{
    std::string folded(path);
    // An empty path also ends here, so an empty wxString below can only mean a failed conversion.
    if (IsAscii(path)) {
        FoldAscii(folded);
        return folded;
    }
    const wxString text = wxString::FromUTF8(path.data(), path.size());
    if (text.empty()) {  // not valid UTF-8
        FoldAscii(folded);
        return folded;
    }
    const wxScopedCharBuffer upper = text.Upper().utf8_str();
    return std::string(upper.data(), upper.length());
}

namespace {

// Calls `visit` with each folder above the relative path `path`, the outermost first.
template <typename Visit>
void ForEachFolderAbove(std::string_view path, Visit visit)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string_view::npos; slash = path.find('/', slash + 1))
        visit(path.substr(0, slash));
}

// Keeps in `first`, under the folded form of `spelling`, the spelling first in byte order.
void KeepFirstSpelling(std::unordered_map<std::string, std::string>& first, std::string_view spelling)
{
    const auto it = first.try_emplace(FoldCase(spelling), spelling).first;
    if (std::string_view(it->second) > spelling)
        it->second.assign(spelling);
}

}  // namespace

FoldedSource::FoldedSource(const SourceListing& listing)
{
    std::string buffer;
    for (const PathList* list : {&listing.Files(), &listing.Uncopied()}) {
        for (std::size_t i = 0; i < list->Size(); ++i)
            Add(list->PathAt(i, buffer));
    }
}

void FoldedSource::Add(std::string_view relative)
{
    // The folders above it first: a folder is present when a file below it is.
    ForEachFolderAbove(relative, [this](std::string_view folder) { KeepFirstSpelling(m_first, folder); });
    KeepFirstSpelling(m_first, relative);
}

const std::string* FoldedSource::SourceOf(std::string_view relative) const
{
    const auto it = m_first.find(FoldCase(relative));
    return it == m_first.end() ? nullptr : &it->second;
}

std::vector<SameName> SameNameTwins(const PathList& files)
{
    std::vector<SameName> twins(files.Size());
    std::unordered_map<std::string, std::size_t> firstFile;    // by folded path
    std::unordered_map<std::string, std::string> firstFolder;  // by folded path: the first spelling
    std::string buffer;
    for (std::size_t i = 0; i < files.Size(); ++i) {
        const std::string_view path = files.PathAt(i, buffer);
        const auto [it, added] = firstFile.try_emplace(FoldCase(path), i);
        if (!added)
            files.PathAt(it->second, twins[i].first);
    }
    std::string_view lastFolder;  // the files of one folder come together
    for (std::size_t i = 0; i < files.Size(); ++i) {
        const std::string_view folder = files.At(i).folder;
        if (i > 0 && folder == lastFolder)
            continue;
        lastFolder = folder;
        ForEachFolderAbove(files.PathAt(i, buffer),
                           [&firstFolder](std::string_view above) { KeepFirstSpelling(firstFolder, above); });
    }

    // A file against a folder of its name, and a folder above a file against a file of its name.
    SameName folderClash;  // of the last folder looked at
    lastFolder = std::string_view();
    for (std::size_t i = 0; i < files.Size(); ++i) {
        const PathList::Entry entry = files.At(i);
        if (i == 0 || entry.folder != lastFolder) {
            lastFolder = entry.folder;
            folderClash = SameName();
            ForEachFolderAbove(files.PathAt(i, buffer), [&](std::string_view above) {
                if (!folderClash.first.empty())
                    return;
                const std::string folded = FoldCase(above);
                const auto file = firstFile.find(folded);
                if (file == firstFile.end())
                    return;
                std::string filePath;
                files.PathAt(file->second, filePath);
                if (filePath < firstFolder.at(folded))
                    folderClash = SameName{filePath, true};
            });
        }
        if (!twins[i].first.empty())
            continue;
        if (!folderClash.first.empty()) {
            twins[i] = folderClash;
            continue;
        }
        const std::string_view path = files.PathAt(i, buffer);
        const auto folder = firstFolder.find(FoldCase(path));
        if (folder != firstFolder.end() && std::string_view(folder->second) < path)
            twins[i].first = folder->second;
    }
    return twins;
}

}  // namespace engine
