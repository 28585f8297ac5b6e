#pragma once
// The library builder's generated stand-in text, said as such where the program lists a
// collection's results: a store whose pages carry the builder's marking holds no real text.

#include <QString>

namespace modMain {

// The line the library builder writes on every page of the sample text it generates.
QString SampleTextMarking();

// True when the store's first page carries that marking; false for any store that cannot be read.
bool StoreHoldsSampleText(const QString& storePath);

// What a list adds to such a collection's name: " (sample text)".
QString SampleTextNote();

} // namespace modMain
