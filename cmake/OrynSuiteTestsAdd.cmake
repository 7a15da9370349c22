# Run by CTest before the tests (see oryn_add_suite_tests): lists a test program's
# GoogleTest suites and adds one CTest test per suite, which runs that suite's
# tests in one process. Each test's own result and time land in a JSON report per
# suite under REPORT_DIR, which scripts/slowest-tests.py reads after the run.
#
# Expects EXECUTABLE, CTEST_FILE, REPORT_DIR, TIMEOUT, ENVIRONMENT, LONG_TESTS
# (`suite=seconds` entries: the suites CTest starts first, longest first) and
# SPLIT_SUITES (`suite=parts` entries: suites run as that many CTest tests, named
# `suite_part1` and on, through GoogleTest's sharding, which runs each of the
# suite's tests in exactly one part; a long suite's seconds are shared out too).

if(NOT EXISTS "${EXECUTABLE}")
  file(WRITE "${CTEST_FILE}"
    "add_test([==[${NAME}_NOT_BUILT]==] [==[${EXECUTABLE}]==])\n")
  return()
endif()

execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  TIMEOUT 600
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${listing_result}):\n${listing}${listing_errors}")
endif()

set(long_names "")
set(long_costs "")
foreach(entry IN LISTS LONG_TESTS)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 long_name)
  list(GET entry 1 long_cost)
  list(APPEND long_names "${long_name}")
  list(APPEND long_costs "${long_cost}")
endforeach()

set(split_names "")
set(split_parts "")
foreach(entry IN LISTS SPLIT_SUITES)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 split_name)
  list(GET entry 1 split_count)
  list(APPEND split_names "${split_name}")
  list(APPEND split_parts "${split_count}")
endforeach()

string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
# One CTest test running `suite`'s tests (or the share of them `shard_environment` names).
macro(oryn_suite_test test_name suite report cost_seconds shard_environment)
  set(cost "")
  if(NOT "${cost_seconds}" STREQUAL "")
    set(cost " COST ${cost_seconds}")
  endif()
  string(APPEND script
    "add_test([==[${test_name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==]"
    " [==[--gtest_output=json:${REPORT_DIR}/${NAME}.${report}.json]==])\n"
    "set_tests_properties([==[${test_name}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
    " ENVIRONMENT [==[${ENVIRONMENT}${shard_environment}]==]${cost})\n")
endmacro()
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end in a dot (a typed or
  # parameterised suite's line goes on with a comment).
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(REPLACE "/" "_" report "${suite}")
    set(cost_seconds "")
    list(FIND long_names "${suite}" long_index)
    if(long_index GREATER_EQUAL 0)
      list(GET long_costs ${long_index} cost_seconds)
    endif()
    set(parts 1)
    list(FIND split_names "${suite}" split_index)
    if(split_index GREATER_EQUAL 0)
      list(GET split_parts ${split_index} parts)
    endif()
    if(parts GREATER 1)
      if(NOT cost_seconds STREQUAL "")
        math(EXPR cost_seconds "(${cost_seconds} + ${parts} - 1) / ${parts}")
      endif()
      math(EXPR last_shard "${parts} - 1")
      foreach(shard RANGE ${last_shard})
        math(EXPR part "${shard} + 1")
        oryn_suite_test("${suite}_part${part}" "${suite}" "${report}_part${part}" "${cost_seconds}"
          ";GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=${shard}")
      endforeach()
    else()
      oryn_suite_test("${suite}" "${suite}" "${report}" "${cost_seconds}" "")
    endif()
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
