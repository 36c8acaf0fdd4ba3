# A short campaign for the autopilot: a store prepared by a script (UNLOCK), then the bot
# plays LEVELS through the screens from launch. Passes when it completes every one; its
# report lines are printed either way.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${FIELDOPS} --headless --fresh --data-dir ${DATA} --script ${UNLOCK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the store could not be prepared (exit ${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${FIELDOPS} --headless --autopilot --data-dir ${DATA} --levels ${LEVELS}
                        --difficulty ${DIFFICULTY} --runs ${RUNS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  string(REGEX MATCHALL "autopilot[^\n]*" why "${err}")
  message(FATAL_ERROR "the autopilot did not complete ${LEVELS} (exit ${rc}): ${why}")
endif()
