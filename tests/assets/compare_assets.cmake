# Runs the asset generator into an empty folder, then fails unless the committed set holds the
# same files and each means the same picture or sound (asset_folders_agree says what differs).
file(REMOVE_RECURSE "${FRESH}")
execute_process(COMMAND "${GENERATOR}" --out "${FRESH}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${result}")
endif()
execute_process(COMMAND "${COMPARE}" "${FRESH}" "${COMMITTED}" RESULT_VARIABLE agree)
if(NOT agree EQUAL 0)
  message(FATAL_ERROR "the committed assets differ from a fresh run of the generator")
endif()
