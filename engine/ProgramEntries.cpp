/*
 * Tells the program's own entries from backed-up files by place and name.
 */
#include "engine/ProgramEntries.h"

#include "engine/Engine.h"
#include "engine/OrphanRecord.h"
#include "platform/TemporaryFiles.h"

namespace engine {

bool IsProgramEntry(std::string_view folder, std::string_view name)
{
    // In folder "/a" neither fixed name counts, so the temporary-name test alone decides.
    return (folder.empty() && (name == OrphanRecord::FileName || name == VersionsFolderName)) || IsTemporaryName(name);
}

}  // namespace engine
