# Build helpers shared by every folder.
include(GoogleTest)

# glimmora_add_gtest(<target> SOURCES ... [LIBS ...] [LOCKS ...] [TIMEOUT s] [HEAP_CHECK])
# A GoogleTest program. On x86_64 each test case becomes a CTest test run under Wine;
# LOCKS names prefix-wide resources (services, registrations, folders) that tests of
# different programs must not use at the same time. HEAP_CHECK runs the tests (and the
# programs they start) under Wine's heap checking, which reports only when a heap is
# validated (testsupport/HeapCheck.h), and fails a test whose output holds such a report.
function(glimmora_add_gtest target)
  cmake_parse_arguments(ARG "HEAP_CHECK" "TIMEOUT" "SOURCES;LIBS;LOCKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE gtest gmock gtest_main ${ARG_LIBS})
  if(NOT GLIMMORA_RUNS_HERE)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_HEAP_CHECK)
    list(APPEND properties ENVIRONMENT "WINEDEBUG=warn+heap" FAIL_REGULAR_EXPRESSION "err:heap|warn:heap")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${target}."
    TEST_LIST ${target}_TESTS
    PROPERTIES ${properties})
  if(ARG_LOCKS)
    # gtest_discover_tests loses the separators of a list-valued property (two locks would
    # become a lock and a stray word), so the locks are set by a script of ours that CTest
    # runs after the discovery script has listed the tests.
    set(lock_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_locks.cmake")
    file(WRITE "${lock_script}"
      "if(DEFINED ${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES RESOURCE_LOCK \"${ARG_LOCKS}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${lock_script}")
  endif()
endfunction()

# glimmora_add_bench(<target> SOURCES ... [LIBS ...])
# A benchmark program: built by the `bench` target, run by scripts/bench.sh, never a test.
function(glimmora_add_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(NOT TARGET bench)
    add_custom_target(bench)
  endif()
  add_dependencies(bench ${target})
endfunction()

# glimmora_build_only(<target>...)
# Takes every other target of the project out of the default build; the named ones (those that
# exist) and what they link or depend on are still built. Call it after all folders are added.
function(glimmora_build_only)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT target IN_LIST ARGN AND NOT type STREQUAL "INTERFACE_LIBRARY")
        set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
      endif()
    endforeach()
  endwhile()
endfunction()
