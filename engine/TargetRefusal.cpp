/*
 * Sorts the errno of a failed copy step or folder creation into a refusal of the name, of its
 * length or of the size, or none. Some errors decide alone; the ambiguous ones count only when the
 * name or size itself is one such drives refuse. Files and folders share the same name check.
 */
#include "engine/TargetRefusal.h"

#include <array>
#include <cerrno>
#include <cctype>

namespace engine {

namespace {

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, alone or before an extension, in any case.
bool IsDeviceName(std::string_view name)
{
    // Cut at the first dot: "con.tar.gz" gives "con" and is a device name, while ".con" gives an
    // empty stem and is not.
    const std::string_view stem = name.substr(0, name.find('.'));
    std::string upper;
    for (const char c : stem)
        upper.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    static constexpr std::array<std::string_view, 4> plain{"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : plain) {
        if (upper == device)
            return true;
    }
    // The length check keeps out "COM10", the digit range "COM0".
    return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
           upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

bool IsNameOthersRefuse(std::string_view name)
{
    if (name.empty())
        return false;
    for (const char c : name) {
        // Without the cast, bytes of 0x80 and up would be negative where char is signed, and every
        // UTF-8 accent would pass for a control character.
        if ((static_cast<unsigned char>(c) < 0x20) || std::string_view(":?*\"<>|\\").find(c) != std::string_view::npos)
            return true;
    }
    const char last = name.back();
    return last == '.' || last == ' ' || IsDeviceName(name);
}

TargetRefusal RefusalOf(int error, CopyStep step, std::string_view name, std::uint64_t size)
{
    switch (step) {
    case CopyStep::Rename:
        // The final name is met only here: the temporary name before it is one every drive takes.
        if (error == ENAMETOOLONG)
            return TargetRefusal::NameTooLong;
        if (error == EILSEQ)
            return TargetRefusal::NameNotAllowed;
        // EINVAL for "a:b.txt" is a refusal; the same error for "notes.txt" stays None.
        if ((error == EINVAL || error == ENOENT || error == EPERM) && IsNameOthersRefuse(name))
            return TargetRefusal::NameNotAllowed;
        if (error == EFBIG)
            return TargetRefusal::TooLarge;
        return TargetRefusal::None;
    case CopyStep::Content:
    case CopyStep::Times:
        if (error == EFBIG)
            return TargetRefusal::TooLarge;
        // FAT drivers say EPERM or EINVAL when a write would pass 4 GiB.
        if ((error == EPERM || error == EINVAL) && size > LargestFatFile)
            return TargetRefusal::TooLarge;
        return TargetRefusal::None;
    case CopyStep::OpenSource:
    case CopyStep::CreateTemporary:
    case CopyStep::KeepOld:
        break;
    }
    return TargetRefusal::None;
}

TargetRefusal FolderRefusalOf(int error, std::string_view folder)
{
    if (error == ENAMETOOLONG)
        return TargetRefusal::NameTooLong;
    if (error == EILSEQ)
        return TargetRefusal::NameNotAllowed;
    if (error != EINVAL && error != ENOENT && error != EPERM)
        return TargetRefusal::None;
    // Goes from the last folder up, since the error does not say which one failed: "a/b:c/d" tries
    // "d", then "b:c", and stops there. Without a slash left, the rest becomes empty and the loop
    // ends.
    while (!folder.empty()) {
        const size_t slash = folder.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? folder : folder.substr(slash + 1);
        if (IsNameOthersRefuse(name))
            return TargetRefusal::NameNotAllowed;
        folder = folder.substr(0, slash == std::string_view::npos ? 0 : slash);
    }
    return TargetRefusal::None;
}

}  // namespace engine
