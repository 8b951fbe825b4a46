cmake_minimum_required(VERSION 3.25)
# The check of the layers on a copy of SOURCE with one include planted the
# wrong way in each layer that has one above it: each must fail, naming it.
set(scratch ${SCRATCH}/layers-test)
set(cases
    "check/rules/rules.cpp|check/grammar/tokens.h"
    "check/grammar/tokens.cpp|check/judges/judges.h"
    "check/judges/judges.cpp|options.h"
    "options.cpp|check/formats/problem.h"
    "check/formats/entry.cpp|check/run/check.h")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  file(REMOVE_RECURSE ${scratch})
  file(COPY ${SOURCE}/ DESTINATION ${scratch})
  file(READ ${scratch}/${file} text)
  file(WRITE ${scratch}/${file} "#include \"${header}\"\n${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${scratch} -P ${CHECK} RESULT_VARIABLE status
                  ERROR_VARIABLE said)
  if(status EQUAL 0 OR NOT said MATCHES "${file} \\([a-z]+\\) includes ${header}")
    message(FATAL_ERROR "${file} including ${header} passed the check of the layers: ${said}")
  endif()
endforeach()
file(REMOVE_RECURSE ${scratch})
