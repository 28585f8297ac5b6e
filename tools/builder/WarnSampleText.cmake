# SPDX-License-Identifier: GPL-2.0-or-later
# Says loudly, at the end of the library's build, which stores hold sample text in place of their
# source (the marker the builder leaves beside them).
if(EXISTS "${MARKER}")
  file(READ "${MARKER}" said)
  message(WARNING "The library was built with SAMPLE TEXT in place of a source:\n${said}"
                  "For the real texts install sword-text-kjv, and fetch quran-json with npm or give "
                  "-DOSEARCH_QURAN_JSON_FILE=<dist/quran_en.json>.")
endif()
