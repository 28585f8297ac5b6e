# Installs the npm package quran-json into NPM_CACHE when QURAN_JSON is not there yet.
# A failure is not fatal: the builder then writes the Qur'an store from sample text and says so.
# After a failure the next builds do not try again (each try can take minutes offline) until the
# marker file is removed.
if(EXISTS "${QURAN_JSON}")
  return()
endif()
set(failed "${NPM_CACHE}/quran-json-fetch-failed")
if(EXISTS "${failed}")
  message(STATUS "quran-json was not fetched before; remove ${failed} to try again.")
  return()
endif()
find_program(NPM npm)
if(NOT NPM)
  message(WARNING "npm not found: the Qur'an store will hold sample text (install nodejs and npm).")
  return()
endif()
file(MAKE_DIRECTORY "${NPM_CACHE}")
message(STATUS "Fetching the npm package quran-json@3 into ${NPM_CACHE}")
# npm's own cache also stays in the build folder.
execute_process(
  COMMAND "${NPM}" install --prefix "${NPM_CACHE}" --cache "${NPM_CACHE}/npm-cache" --no-audit --no-fund
          --no-save --loglevel=error quran-json@3
  RESULT_VARIABLE result
  TIMEOUT 180)
if(NOT result EQUAL 0 OR NOT EXISTS "${QURAN_JSON}")
  file(WRITE "${failed}" "npm install quran-json@3: ${result}\n")
  message(WARNING "npm install quran-json@3 failed (${result}): the Qur'an store will hold sample text.")
endif()
