# Fails when a source includes a header of a folder its layer may not use.
# Run as: cmake -DSOURCE_DIR=<checkout> -P CheckIncludes.cmake

# What each folder may include besides itself: folders, or single headers.
set(may_platform "")
set(may_base "")  # the byte/text conversion every layer above uses
set(may_text base engine/Engine.h engine/RunCounters.h)  # the engine's value types only
set(may_engine base platform)
set(may_settings base text platform)
set(may_runs base engine settings text platform)
set(may_cli base runs engine settings text platform)
set(may_ui base runs engine settings text platform resources)
set(may_app base ui cli runs engine settings text platform resources)

set(failures "")
foreach(folder platform base text engine settings runs cli ui app)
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
