# Runs COMMAND (a ;-list) and checks its exit code is EXIT and, when given, that its
# output matches OUTPUT (a regex). Used for the binary's exit-code contract.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                INPUT_FILE ${INPUT})
if(NOT rc EQUAL EXIT)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED OUTPUT AND NOT "${out}${err}" MATCHES "${OUTPUT}")
  message(FATAL_ERROR "output does not match '${OUTPUT}'\nstdout:\n${out}\nstderr:\n${err}")
endif()
