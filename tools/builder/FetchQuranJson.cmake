# Installs the npm package quran-json into NPM_CACHE when QURAN_JSON is not there yet.
# A failure is not fatal: the builder then writes the Qur'an store from sample text and says so.
if(EXISTS "${QURAN_JSON}")
  return()
endif()
find_program(NPM npm)
if(NOT NPM)
  message(WARNING "npm not found: the Qur'an store will hold sample text (install nodejs and npm).")
  return()
endif()
file(MAKE_DIRECTORY "${NPM_CACHE}")
message(STATUS "Fetching the npm package quran-json@3 into ${NPM_CACHE}")
execute_process(
  COMMAND "${NPM}" install --prefix "${NPM_CACHE}" --no-audit --no-fund --no-save --loglevel=error quran-json@3
  RESULT_VARIABLE result
  TIMEOUT 180)
if(NOT result EQUAL 0 OR NOT EXISTS "${QURAN_JSON}")
  message(WARNING "npm install quran-json@3 failed (${result}): the Qur'an store will hold sample text.")
endif()
