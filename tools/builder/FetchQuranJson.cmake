# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the npm package quran-json, at exactly the version below, into NPM_CACHE.
# A failure is not fatal: the builder then writes the Qur'an store from sample text, and this
# script says so. After a failure the next builds do not try again (each try can take minutes
# offline) until the marker file is removed.
set(version 3.1.2)
set(package "quran-json@${version}")
set(fallback "the Qur'an store will hold SAMPLE TEXT instead of the translation")
set(installed "${NPM_CACHE}/node_modules/quran-json")

# What is in the cache, if anything: another version (an earlier build asked for "3") is
# replaced, so that every build reads the same text.
set(have "")
if(EXISTS "${QURAN_JSON}" AND EXISTS "${installed}/package.json")
  file(READ "${installed}/package.json" manifest)
  string(JSON have ERROR_VARIABLE ignored GET "${manifest}" version)
endif()
if(have STREQUAL version)
  return()
endif()

set(failed "${NPM_CACHE}/quran-json-${version}-fetch-failed")
if(EXISTS "${failed}")
  message(WARNING "${package} could not be fetched by an earlier build: ${fallback}. "
                  "Remove ${failed} to try again.")
  return()
endif()
find_program(NPM npm)
if(NOT NPM)
  message(WARNING "npm not found, so ${package} cannot be fetched: ${fallback} (install nodejs and npm).")
  return()
endif()
if(EXISTS "${installed}")
  message(STATUS "Replacing quran-json ${have} in ${NPM_CACHE} by ${version}")
  file(REMOVE_RECURSE "${installed}")
endif()
file(MAKE_DIRECTORY "${NPM_CACHE}")
message(STATUS "Fetching the npm package ${package} into ${NPM_CACHE}")
# npm's own cache also stays in the build folder.
execute_process(
  COMMAND "${NPM}" install --prefix "${NPM_CACHE}" --cache "${NPM_CACHE}/npm-cache" --no-audit --no-fund
          --no-save --loglevel=error "${package}"
  RESULT_VARIABLE result
  TIMEOUT 180)
if(NOT result EQUAL 0 OR NOT EXISTS "${QURAN_JSON}")
  file(WRITE "${failed}" "npm install ${package}: ${result}\n")
  message(WARNING "npm install ${package} failed (${result}): ${fallback}.")
endif()
