# SPDX-License-Identifier: GPL-3.0-or-later
# The pictures ZEPHRAN's windows show, compiled into the program as arrays of pixels: the build
# runs resources/tools/compilepictures (picturetool.cmake), which decodes each file once into the
# form a pixmap holds, and src/ui/widgets/pictures.cpp includes the arrays. No picture file is read or
# decoded at run time.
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

include(${CMAKE_CURRENT_LIST_DIR}/picturetool.cmake)
set(ZEPHRAN_COMPILED_PICTURES ${CMAKE_BINARY_DIR}/compiledpictures)
zephran_compile_pictures(${ZEPHRAN_COMPILED_PICTURES}/compiledpictures.inc
                         ${zephran_picture_files})
