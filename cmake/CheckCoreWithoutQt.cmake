# Fails when a source of a core library includes a Qt header.
# Called with -DROOT=<src folder> -DCORE_DIRS=<folders relative to ROOT>.
# CORE_DIRS comes with "," between folders.
string(REPLACE "," ";" CORE_DIRS "${CORE_DIRS}")
set(_offenders "")
foreach(_dir IN LISTS CORE_DIRS)
  file(GLOB _files "${ROOT}/${_dir}/*.h" "${ROOT}/${_dir}/*.cpp")
  foreach(_file IN LISTS _files)
    file(STRINGS "${_file}" _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*[>\"])")
    if(_hits)
      list(APPEND _offenders "${_file}: ${_hits}")
    endif()
  endforeach()
endforeach()
if(_offenders)
  list(JOIN _offenders "\n  " _text)
  message(FATAL_ERROR "A core library includes Qt:\n  ${_text}")
endif()
