# Compresses IN into OUT with gzip at its best, leaving out the name and time of the file.
execute_process(COMMAND gzip -9nc INPUT_FILE "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE failed)
if(failed)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "gzip could not compress ${IN}")
endif()
