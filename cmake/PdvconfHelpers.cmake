# Helpers that keep every target of the project built the same way.

set(PDVCONF_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual)

function(pdvconf_apply_settings target)
  target_compile_options(${target} PRIVATE ${PDVCONF_WARNINGS})
  if(PDVCONF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(PDVCONF_SANITIZE)
    list(JOIN PDVCONF_SANITIZE "," _san)
    target_compile_options(${target} PRIVATE -fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=${_san})
  endif()
  if(PDVCONF_FUZZ)
    # Coverage for libFuzzer; the harnesses themselves link its driver.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A core library: no Qt (the layer check of cmake/CheckLayers.cmake holds
# its folder to that).
#   pdvconf_core_library(NAME SOURCES ... [DEPS ...])
function(pdvconf_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  pdvconf_apply_settings(${name})
endfunction()

# A Qt library (windows, widgets).
function(pdvconf_qt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Qt6::Widgets)
  pdvconf_apply_settings(${name})
endfunction()

# The environment every test runs in: the source folder, and the sanitizers'
# settings when the build has them. Script tests take it too, so that the
# programs they start run under the same settings as the test programs.
#   pdvconf_test_environment(OUT_VAR "LABELS")
function(pdvconf_test_environment out labels)
  set(_env "PDVCONF_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if("address" IN_LIST PDVCONF_SANITIZE)
    # GCC 12's sanitizer runtime records each dynamic thread-local block that
    # __tls_get_addr hands out, and guesses its bounds: a block that starts 16
    # bytes into a page is taken for the old glibc layout with a {start, size}
    # header just before it. glibc now takes these blocks from malloc, so under
    # AddressSanitizer the 16 bytes there are a heap chunk's header, and the
    # recorded range is garbage (start near 0, size near 170 GB). The embedded
    # engine's plugins have such blocks; when the main thread's block of one of
    # them lands on that offset (one place in 64 of its size class, moved by
    # any earlier allocation: the test filter, the environment, the C library's
    # version, the order in which threads take their share of the heap), the
    # leak check at exit reads the range and its tracer dies of SIGSEGV after
    # every test has passed. Not recording the blocks loses no leak checking:
    # the program's own thread-locals are static TLS, still scanned, and the
    # plugins' blocks stay reachable through the dynamic linker's own data.
    # Child processes that the tests start inherit the setting.
    list(APPEND _env "ASAN_OPTIONS=intercept_tls_get_addr=0"
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-suppressions.txt")
  endif()
  if("thread" IN_LIST PDVCONF_SANITIZE)
    # The windows' tests run the embedded database, whose deep lock nesting
    # overflows the checker's deadlock detector; races are still checked.
    set(_tsan "suppressions=${PROJECT_SOURCE_DIR}/tests/tsan-suppressions.txt")
    if("qt" IN_LIST labels)
      string(APPEND _tsan ":detect_deadlocks=0")
    endif()
    list(APPEND _env "TSAN_OPTIONS=${_tsan}")
  endif()
  set(${out} "${_env}" PARENT_SCOPE)
endfunction()

# A GoogleTest executable registered with CTest.
#   pdvconf_test(NAME SOURCES ... LIBS ... [LABELS core|qt|server|tsan|slow ...]
#                [SLOW gtest-filter])
# Tests labelled "qt" run on the offscreen platform, without a display. The
# cases that SLOW names (a gtest filter) are what must stay slow, such as a
# wait at a real default time-out: they run as a second test, NAME_slow,
# labelled "slow", so that `ctest -LE slow` skips them and nothing else.
function(pdvconf_test name)
  cmake_parse_arguments(ARG "" "SLOW" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  pdvconf_apply_settings(${name})
  if(ARG_SLOW)
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${ARG_SLOW})
    add_test(NAME ${name}_slow COMMAND ${name} --gtest_filter=${ARG_SLOW})
    set(_tests ${name} ${name}_slow)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(_tests ${name})
  endif()
  pdvconf_test_environment(_env "${ARG_LABELS}")
  if("qt" IN_LIST ARG_LABELS)
    list(APPEND _env "QT_QPA_PLATFORM=offscreen")
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  set_tests_properties(${_tests} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${_env}" TIMEOUT 600)
  if(ARG_SLOW)
    set_property(TEST ${name}_slow APPEND PROPERTY LABELS slow)
  endif()
endfunction()

# Adds the sub-folders of the current folder named by the area lists, those
# that exist; the windows only when the GUI is built.
function(pdvconf_add_areas)
  set(_areas ${PDVCONF_CORE_AREAS})
  if(PDVCONF_BUILD_GUI)
    list(APPEND _areas ${PDVCONF_GUI_AREAS})
  endif()
  foreach(area IN LISTS _areas)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/CMakeLists.txt)
      add_subdirectory(${area})
    endif()
  endforeach()
endfunction()
