# Fails when a source includes a header of a folder its layer may not use.
# Run as: cmake -DSOURCE_DIR=<checkout> -P CheckIncludes.cmake

# What each folder may include besides itself: folders, or single headers.
set(may_platform "")
set(may_text engine/Engine.h engine/RunCounters.h)  # the engine's value types only
set(may_engine platform)
set(may_settings text)
set(may_runs engine settings text platform)
set(may_cli runs engine settings text platform)
set(may_ui runs engine settings text platform resources)
set(may_app ui cli runs engine settings text platform resources)

# Tangles still on this branch; each line goes when its tangle does.
list(APPEND may_engine settings text)                 # MirrorTask, ClearBackupFolder read records and texts
list(APPEND may_settings engine/ExclusionMasks.h)     # reading the exclusion text rebuilds the masks
list(APPEND may_ui app)                               # the tray icon; window methods in app/
# The run driver defines window methods: it is checked (and built) as part of ui/.
set(layer_of_engine/RunDriver.cpp ui)

set(failures "")
foreach(folder platform text engine settings runs cli ui app)
  file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    set(layer ${folder})
    if(DEFINED layer_of_${relative})
      set(layer ${layer_of_${relative}})
    endif()
    file(STRINGS ${file} includes REGEX "^#include \"[a-z]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"(([a-z]+)/[^\"]*)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "/.*" "" used "${header}")
      if(used STREQUAL layer)
        continue()
      endif()
      list(FIND may_${layer} ${used} folder_allowed)
      list(FIND may_${layer} ${header} header_allowed)
      if(folder_allowed EQUAL -1 AND header_allowed EQUAL -1)
        list(APPEND failures "${relative} (${layer}/) includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Layer rule broken:\n  ${text}")
endif()
