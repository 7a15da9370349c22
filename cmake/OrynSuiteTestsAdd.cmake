# Run by CTest before the tests (see oryn_add_suite_tests): lists a test program's
# GoogleTest suites and adds one CTest test per suite, which runs that suite's
# tests in one process. Each test's own result and time land in a JSON report per
# suite under REPORT_DIR, which scripts/slowest-tests.py reads after the run.
#
# Expects EXECUTABLE, CTEST_FILE, REPORT_DIR, TIMEOUT, ENVIRONMENT and LONG_TESTS
# (`suite=seconds` entries: the suites CTest starts first, longest first).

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

string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end in a dot (a typed or
  # parameterised suite's line goes on with a comment).
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(REPLACE "/" "_" report "${suite}")
    set(cost "")
    list(FIND long_names "${suite}" long_index)
    if(long_index GREATER_EQUAL 0)
      list(GET long_costs ${long_index} long_cost)
      set(cost " COST ${long_cost}")
    endif()
    string(APPEND script
      "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==]"
      " [==[--gtest_output=json:${REPORT_DIR}/${NAME}.${report}.json]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
      " ENVIRONMENT [==[${ENVIRONMENT}]==]${cost})\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
