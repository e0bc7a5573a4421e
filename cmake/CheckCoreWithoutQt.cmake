# Fails the build when a source of a core area includes a Qt header, or a
# header of an area it may not stand on.
# Called with -DROOT=<src folder> -DCORE_DIRS=<folders relative to ROOT>, with
# "," between folders.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" CORE_DIRS "${CORE_DIRS}")

# What each area may include besides itself. The ground is util; the serial
# ports stand on the serial seam (serial/system), never on each other, except
# the device wrapper on the blocking port; nothing of the core reaches the
# windows.
set(_rules
  "util="
  "data=util"
  "auxfiles=util,data"
  "serial/system=util"
  "serial/blocking=util,serial/system"
  "serial/device=util,serial/system,serial/blocking"
  "serial/eventport=util,serial/system"
  "scale=util,serial/system,serial/blocking,serial/device"
  "scale/simulator=util,serial/system,scale"
  "widgets/colormodel=util"
  "demo=util,data"
  "tool=util,data,auxfiles,serial/system,serial/blocking,serial/device,scale,scale/simulator")
set(_areas "")
foreach(_rule IN LISTS _rules)
  string(REGEX REPLACE "=.*" "" _area "${_rule}")
  string(REGEX REPLACE "^[^=]*=" "" _allowed "${_rule}")
  string(REPLACE "," ";" _allowed "${_allowed}")
  set(_allowed_${_area} ${_area} ${_allowed})
  list(APPEND _areas ${_area})
endforeach()

# The area of an included path: the longest known area it lies in, else its
# first folder.
function(area_of _path _out)
  set(_best "")
  foreach(_area IN LISTS _areas)
    string(LENGTH "${_area}" _length)
    string(LENGTH "${_best}" _best_length)
    if(_path MATCHES "^${_area}/" AND _length GREATER _best_length)
      set(_best ${_area})
    endif()
  endforeach()
  if(_best STREQUAL "")
    string(REGEX REPLACE "/.*" "" _best "${_path}")
  endif()
  set(${_out} ${_best} PARENT_SCOPE)
endfunction()

set(_offenders "")
foreach(_dir IN LISTS CORE_DIRS)
  if(NOT DEFINED _allowed_${_dir})
    list(APPEND _offenders "${_dir}: no rule says which areas it may include (cmake/CheckCoreWithoutQt.cmake)")
    continue()
  endif()
  file(GLOB _files "${ROOT}/${_dir}/*.h" "${ROOT}/${_dir}/*.cpp")
  foreach(_file IN LISTS _files)
    file(STRINGS "${_file}" _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*[>\"])")
    if(_hits)
      list(APPEND _offenders "${_file}: Qt: ${_hits}")
    endif()
    file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/[^\"]*\"")
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" _path "${_line}")
      area_of("${_path}" _area)
      if(NOT _area IN_LIST _allowed_${_dir})
        list(APPEND _offenders "${_file}: ${_dir} may not include ${_path}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_offenders)
  list(JOIN _offenders "\n  " _text)
  message(FATAL_ERROR "The core's layering is broken:\n  ${_text}")
endif()
