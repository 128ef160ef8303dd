# SPDX-License-Identifier: GPL-3.0-or-later
# The pictures the windows show, compiled into the program as arrays of pixels: the build runs
# resources/tools/compilepictures, which decodes each file once into the form a pixmap holds,
# and src/ui/pictures.cpp includes the arrays. No picture file is read or decoded at run time.
# Sets ZEPHRAN_COMPILED_PICTURES to the folder that holds the generated compiledpictures.inc.

# name=file, the name as pictures.cpp asks for it; a window icon "x" is x (32 x 32) with its
# other sizes x-16 and x-48.
set(zephran_picture_files
  city=images/city.gif
  frmstart=icons/frmstart.png
  frmstart-16=icons/frmstart-16.png
  frmsource=icons/frmsource.png
  frmsource-16=icons/frmsource-16.png
  frmaboutme=icons/frmaboutme.png
  frmaboutme-16=icons/frmaboutme-16.png
  frmhelp=icons/frmhelp.png
  frmhelp-16=icons/frmhelp-16.png
  frmhelp-48=icons/frmhelp-48.png
  frmendme=icons/frmendme.png
  frmendme-16=icons/frmendme-16.png
)

set(zephran_picture_inputs)
foreach(entry IN LISTS zephran_picture_files)
  string(REGEX REPLACE "^[^=]*=" "" file "${entry}")
  list(APPEND zephran_picture_inputs ${CMAKE_CURRENT_LIST_DIR}/${file})
endforeach()

add_executable(zephran_compilepictures ${CMAKE_CURRENT_LIST_DIR}/tools/compilepictures.cpp)
target_link_libraries(zephran_compilepictures PRIVATE Qt6::Gui)
# A build tool, not a program to install: kept out of bin/.
set_target_properties(zephran_compilepictures PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/buildtools)

set(ZEPHRAN_COMPILED_PICTURES ${CMAKE_BINARY_DIR}/compiledpictures)
# Leak checking off: in a sanitizer build the tool is built with the sanitizers too, and what
# Qt keeps until the end is no fault of the pictures.
add_custom_command(
  OUTPUT ${ZEPHRAN_COMPILED_PICTURES}/compiledpictures.inc
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZEPHRAN_COMPILED_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:zephran_compilepictures>
          ${ZEPHRAN_COMPILED_PICTURES}/compiledpictures.inc ${zephran_picture_files}
  WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}
  DEPENDS zephran_compilepictures ${zephran_picture_inputs}
  COMMENT "Compiling the pictures into pixel arrays"
  VERBATIM)
