// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Runs the text importer on one source file and checks what it gives: pages numbered within
// range and without repeats, every text and note valid Unicode; a refusal is an ImportError
// that names the file.

#include "TextImport.h"

#include <QByteArray>

void checkImport(const QByteArray& content, const importers::TextImportOptions& options, const char* suffix);
