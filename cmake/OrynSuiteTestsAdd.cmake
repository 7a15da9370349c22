# Run by CTest before the tests (see oryn_add_suite_tests): lists a test program's
# GoogleTest suites and adds one CTest test per suite, which runs that suite's
# tests in one process. Each test's own result and time land in a JSON report per
# suite under REPORT_DIR, which scripts/slowest-tests.py reads after the run.
#
# Expects EXECUTABLE, CTEST_FILE, REPORT_DIR, TIMEOUT and ENVIRONMENT.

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

string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end in a dot (a typed or
  # parameterised suite's line goes on with a comment).
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(REPLACE "/" "_" report "${suite}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==]"
      " [==[--gtest_output=json:${REPORT_DIR}/${NAME}.${report}.json]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
      " ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
