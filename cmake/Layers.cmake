# One static library per folder, and the checks that keep the layers apart.

# brisvane_layer(<folder> [WX_BASE | WX_CORE] [LINKS targets...] [EXCLUDE files...] [EXTRA globs...])
# builds brisvane_<folder> from <folder>/*.cpp. WX_BASE layers compile with wxUSE_GUI=0,
# so the framework's window classes are not even declared there.
function(brisvane_layer folder)
  cmake_parse_arguments(L "WX_BASE;WX_CORE" "" "LINKS;EXCLUDE;EXTRA" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  foreach(pattern ${L_EXTRA})
    file(GLOB extra CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${pattern})
    list(APPEND sources ${extra})
  endforeach()
  set(target brisvane_${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  if(L_WX_CORE)
    target_link_libraries(${target} PUBLIC wx_core)
  elseif(L_WX_BASE)
    target_link_libraries(${target} PUBLIC wx_base)
    target_compile_definitions(${target} PRIVATE wxUSE_GUI=0)
  endif()
  if(L_LINKS)
    target_link_libraries(${target} PUBLIC ${L_LINKS})
  endif()
endfunction()

# brisvane_link_check(<folder>): an executable that takes in every object of brisvane_<folder>
# and links it with what that layer links (wxBase at most). A call into wx core, GTK or a
# window anywhere in the layer leaves an undefined symbol and fails the build.
function(brisvane_link_check folder)
  set(main ${CMAKE_BINARY_DIR}/link_check_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  set(check link_check_${folder})
  add_executable(${check} ${main})
  target_link_options(${check} PRIVATE
    "LINKER:--whole-archive,$<TARGET_FILE:brisvane_${folder}>,--no-whole-archive,--no-undefined")
  target_link_libraries(${check} PRIVATE brisvane_${folder})
  set_target_properties(${check} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link-checks)
endfunction()

# Every build checks which folders each folder's sources include (cmake/CheckIncludes.cmake).
function(brisvane_include_check)
  add_custom_target(include_check ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the include directions of the layers")
endfunction()
