# The architecture in one table: which areas of src/ each area may include,
# and whether it may use Qt. The build runs this check on every build
# (target check_layers) and fails on any include that breaks the table,
# written with quotes or angle brackets alike.
# Called with -DROOT=<the src folder>.
cmake_minimum_required(VERSION 3.25)

# area            Qt   may include besides itself
set(_table
  "util             -    "
  "colormodel       -    util"
  "data             -    util"
  "auxfiles         -    util data"
  "workstation      -    util data auxfiles"
  "serial/system    -    util"
  "serial/blocking  -    util serial/system"
  "serial/device    -    util serial/system serial/blocking"
  "serial/eventport -    util serial/system"
  "scale            -    util serial/system serial/blocking serial/device"
  "scale/readings   -    util serial/system serial/blocking serial/device serial/eventport scale"
  "scale/simulator  -    util serial/system scale"
  "demo             -    util data"
  "tool             -    util data auxfiles workstation serial/system serial/blocking serial/device scale scale/readings scale/simulator"
  "qtadapters       qt   util scale serial/eventport"
  "widgets          qt   util colormodel"
  "dbcontrols       qt   util data widgets qtadapters"
  "ui/login         qt   util widgets qtadapters"
  "ui/scaletest     qt   util data serial/system serial/blocking serial/device serial/eventport scale scale/readings qtadapters"
  "ui/printerconfig qt   util data auxfiles workstation serial/system scale scale/readings ui/scaletest dbcontrols qtadapters widgets"
  "app              qt   util data auxfiles qtadapters widgets ui/login ui/printerconfig")

set(_areas "")
set(_top_folders "")
foreach(_row IN LISTS _table)
  string(REGEX REPLACE "[ ]+" ";" _cells "${_row}")
  list(POP_FRONT _cells _area _qt)
  set(_allowed_${_area} ${_area} ${_cells})
  set(_qt_${_area} ${_qt})
  list(APPEND _areas ${_area})
  string(REGEX REPLACE "/.*" "" _top "${_area}")
  list(APPEND _top_folders ${_top})
endforeach()
list(REMOVE_DUPLICATES _top_folders)

# The area a path lies in: the longest area of the table it starts with.
function(area_of _path _out)
  set(_best "")
  foreach(_area IN LISTS _areas)
    string(LENGTH "${_area}" _length)
    string(LENGTH "${_best}" _best_length)
    if((_path STREQUAL _area OR _path MATCHES "^${_area}/") AND _length GREATER _best_length)
      set(_best ${_area})
    endif()
  endforeach()
  set(${_out} "${_best}" PARENT_SCOPE)
endfunction()

set(_offenders "")
file(GLOB_RECURSE _files RELATIVE ${ROOT} "${ROOT}/*.h" "${ROOT}/*.cpp")
foreach(_file IN LISTS _files)
  get_filename_component(_dir "${_file}" DIRECTORY)
  area_of("${_dir}" _area)
  if(_area STREQUAL "")
    list(APPEND _offenders "${_file}: its folder is no area of the table in cmake/CheckLayers.cmake")
    continue()
  endif()
  if(_qt_${_area} STREQUAL "-")
    file(STRINGS "${ROOT}/${_file}" _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*[>\"])")
    if(_hits)
      list(APPEND _offenders "${_file}: ${_area} may not use Qt: ${_hits}")
    endif()
  endif()
  file(STRINGS "${ROOT}/${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*/[^>\"]*[>\"]")
  foreach(_line IN LISTS _includes)
    string(REGEX REPLACE "^[^<\"]*[<\"]([^>\"]*)[>\"].*" "\\1" _path "${_line}")
    string(REGEX REPLACE "/.*" "" _top "${_path}")
    if(NOT _top IN_LIST _top_folders)
      continue()  # a system or library header (<sys/ioctl.h>, <gtest/gtest.h>)
    endif()
    get_filename_component(_included_dir "${_path}" DIRECTORY)
    area_of("${_included_dir}" _included)
    if(NOT _included IN_LIST _allowed_${_area})
      list(APPEND _offenders "${_file}: ${_area} may not include ${_path}")
    endif()
  endforeach()
endforeach()
if(_offenders)
  list(JOIN _offenders "\n  " _text)
  message(FATAL_ERROR "The layering of src/ is broken (cmake/CheckLayers.cmake):\n  ${_text}")
endif()
