# SPDX-License-Identifier: GPL-3.0-or-later
# The build's picture compiler: resources/tools/compilepictures decodes picture files once, at
# build time, into C++ arrays of pixels in the form a pixmap holds them, so that a program shows
# its pictures without decoding a file at start-up.
#
#   zephran_compile_pictures(<output.inc> <name>=<file>[@<size>] ...)
#
# makes <output.inc> (one array a picture and a table kCompiledPictures of {name, width, height,
# opaque, pixels}) from the files, relative to resources/ or absolute; a drawing (SVG) is rendered at
# <size> x <size> pixels. The target whose source lists <output.inc> must be in the folder that
# calls the function.
include_guard(GLOBAL)

add_executable(zephran_compilepictures ${CMAKE_CURRENT_LIST_DIR}/tools/compilepictures.cpp)
target_link_libraries(zephran_compilepictures PRIVATE Qt6::Gui)
# A build tool, not a program to install: kept out of bin/.
set_target_properties(zephran_compilepictures PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/buildtools)

function(zephran_compile_pictures output)
  set(resources ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(inputs)
  foreach(entry IN LISTS ARGN)
    string(REGEX REPLACE "^[^=]*=" "" file "${entry}")
    string(REGEX REPLACE "@[0-9]+$" "" file "${file}")
    if(IS_ABSOLUTE "${file}")
      list(APPEND inputs ${file}) # made by the build
    else()
      list(APPEND inputs ${resources}/${file})
    endif()
  endforeach()
  get_filename_component(folder ${output} DIRECTORY)
  # Leak checking off: in a sanitizer build the tool is built with the sanitizers too, and what
  # Qt keeps until the end is no fault of the pictures. The drawings need no screen.
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:zephran_compilepictures> ${output} ${ARGN}
    WORKING_DIRECTORY ${resources}
    DEPENDS zephran_compilepictures ${inputs}
    COMMENT "Compiling the pictures into pixel arrays: ${output}"
    VERBATIM)
endfunction()
