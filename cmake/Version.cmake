# The version of a build, worked out from the repository at build time so that
# every new commit gives a higher one without a new configuration:
#   a tag vX.Y.Z reachable from HEAD:  X.Y.Z+N.gHASH (N commits since the tag)
#   no tag (a shallow or tagless clone): PROJECT_VERSION+N.gHASH (N commits in all)
#   no git checkout:                     PROJECT_VERSION
# PDVCONF_VERSION_OVERRIDE, when not empty, is taken as it stands (a package
# re-made with a chosen version).
#
# Writes into OUTPUT_DIR, each file only when its text changes, so that a new
# version recompiles one source and an unchanged one nothing:
#   Version.cpp   the version the programs print
#   version.txt   the version for the package (read when CPack runs)
#   changelog.gz  the package's changelog, dated by the commit
# Run as: cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -DPROJECT_VERSION=...
#               [-DPDVCONF_VERSION_OVERRIDE=...] -P Version.cmake
cmake_minimum_required(VERSION 3.25)

set(_version "${PROJECT_VERSION}")
set(_commit "")
set(_date "")
find_package(Git QUIET)
if(GIT_EXECUTABLE AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE _hash RESULT_VARIABLE _failed
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT _failed)
    set(_commit "${_hash}")
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --long --match "v[0-9]*" HEAD
      WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE _described RESULT_VARIABLE _untagged
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT _untagged AND _described MATCHES "^v([0-9][0-9A-Za-z.~]*)-([0-9]+)-g([0-9a-f]+)$")
      set(_version "${CMAKE_MATCH_1}+${CMAKE_MATCH_2}.g${CMAKE_MATCH_3}")
    else()
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
        WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE _count
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      set(_version "${PROJECT_VERSION}+${_count}.g${_hash}")
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cd --date=rfc2822 HEAD
      WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE _date
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(PDVCONF_VERSION_OVERRIDE)
  set(_version "${PDVCONF_VERSION_OVERRIDE}")
endif()
if(NOT _date)
  string(TIMESTAMP _date "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()

# Sets CHANGED in the caller to whether the file was written.
function(write_if_changed file text)
  set(CHANGED FALSE PARENT_SCOPE)
  if(EXISTS "${file}")
    file(READ "${file}" _old)
    if(_old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${text}")
  set(CHANGED TRUE PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${OUTPUT_DIR}")
write_if_changed("${OUTPUT_DIR}/Version.cpp"
  "// Written by cmake/Version.cmake at build time.\n#include \"util/Version.h\"\n\nconst char* pdvconf::ProgramVersion() {\n  return \"${_version}\";\n}\n")

if(_commit)
  set(_entry "Build of commit ${_commit}.")
else()
  set(_entry "Build from a source tree outside git.")
endif()
set(_changelog "pdvconf (${_version}) unstable; urgency=medium\n\n  * ${_entry}\n\n -- Equipe pdvconf <suporte@pdvconf.invalid>  ${_date}\n")
write_if_changed("${OUTPUT_DIR}/changelog" "${_changelog}")
if(CHANGED OR NOT EXISTS "${OUTPUT_DIR}/changelog.gz")
  # -n: no name or time stamp inside, as Debian wants.
  execute_process(COMMAND gzip -9nc "${OUTPUT_DIR}/changelog"
    OUTPUT_FILE "${OUTPUT_DIR}/changelog.gz" RESULT_VARIABLE _gzip_failed)
  if(_gzip_failed)
    message(FATAL_ERROR "gzip failed on ${OUTPUT_DIR}/changelog")
  endif()
endif()
write_if_changed("${OUTPUT_DIR}/version.txt" "${_version}")
