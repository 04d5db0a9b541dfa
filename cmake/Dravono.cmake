include(GoogleTest)

# How many times slower than an ordinary build a sanitizer build runs its
# code, chosen here alone: the tests' hang bounds (tests/support/HangBound.h),
# their ctest time limits and the hostile studies' time limits grow by it.
set(DRAVONO_SLOWDOWN 1)
if(DRAVONO_TSAN)
  set(DRAVONO_SLOWDOWN 5)
elseif(DRAVONO_SANITIZE OR DRAVONO_FUZZ)
  set(DRAVONO_SLOWDOWN 3)
endif()
# ctest's limit for one test of a GoogleTest executable, and for listing its tests.
math(EXPR DRAVONO_TEST_TIMEOUT "600 * ${DRAVONO_SLOWDOWN}")
math(EXPR DRAVONO_DISCOVERY_TIMEOUT "120 * ${DRAVONO_SLOWDOWN}")

# One static library per subsystem: every .cpp file of the folder and of its
# family subfolders (docs/, variables/, ...) belongs to it. A subfolder with a
# CMakeLists.txt of its own is another target, and app/ holds a program entry.
function(dravono_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS own_lists)
    get_filename_component(other_target ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${other_target}/")
  endforeach()
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/app/")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A subsystem whose first sources have not been written yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest executable per library folder under tests/.
function(dravono_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${name})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name}_tests PRIVATE
    DRAVONO_SHARED_REF="${DRAVONO_SHARED_REF}"
    DRAVONO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    DRAVONO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  # An ordinary build keeps the header's default of 1 (and its objects).
  if(NOT DRAVONO_SLOWDOWN EQUAL 1)
    target_compile_definitions(${name}_tests PRIVATE DRAVONO_SLOWDOWN=${DRAVONO_SLOWDOWN})
  endif()
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  # A test's own code is glue around the code under test, which keeps the
  # build's flags: with less optimisation and line tables only, the tests
  # compile in two thirds of the time. (Unoptimised, a test whose hook runs
  # at every stop check of an export takes twice as long.)
  target_compile_options(${name}_tests PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
  # Programs that tests start under a preload of their own want the
  # sanitizer's runtime first; the preloads only forward calls.
  set(environment_modification "")
  if(DRAVONO_SANITIZE)
    set(environment_modification ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::verify_asan_link_order=0")
  endif()
  # A child forked from a test that runs threads may start its own (the late
  # release does). Qt's libraries are not instrumented and their own locks
  # are invisible: what their code reads and writes is not checked, what ours
  # does is, and the locks they take through pthreads still count.
  if(DRAVONO_TSAN)
    set(environment_modification ENVIRONMENT_MODIFICATION
      "TSAN_OPTIONS=string_append: die_after_fork=0 second_deadlock_stack=1 ignore_noninstrumented_modules=1")
  endif()
  gtest_discover_tests(${name}_tests
    DISCOVERY_TIMEOUT ${DRAVONO_DISCOVERY_TIMEOUT}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${DRAVONO_TEST_TIMEOUT} ${environment_modification})
endfunction()

# Properties of tests of a dravono_tests executable, named as Suite.Test.
# gtest_discover_tests names its tests only when ctest reads the build's test
# files, so the properties are set by a script that ctest reads after them
# (one per Kind); call this after dravono_tests. A name that matches no test
# is passed over without a word: keep the lists in step with the tests.
function(_dravono_tests_script kind script)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${kind}.cmake)
  file(WRITE ${file} "${script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# Tests that take a resource one at a time (ctest's RESOURCE_LOCK).
function(dravono_tests_resource_lock resource)
  set(script "")
  foreach(test IN LISTS ARGN)
    string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES RESOURCE_LOCK ${resource})\n")
  endforeach()
  _dravono_tests_script(resource_lock_${resource} "${script}")
endfunction()

# The long tests, as pairs of a name and about how many seconds it takes in
# the sanitizer build, the slowest. ctest starts the costliest test first, so
# that a run from a clean build does not end waiting for a long test that it
# started late; once it has run the suite, it goes by the times it measured.
function(dravono_tests_cost)
  set(script "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs test seconds)
    string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES COST ${seconds})\n")
  endwhile()
  _dravono_tests_script(cost "${script}")
endfunction()

# Google Benchmark targets under bench/.
function(dravono_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
