// The language file as start-up reads it, then a few look-ups in every language.
#include "FuzzScratch.h"
#include "data/GameData.h"
#include "engine/platform/FileUtils.h"
#include "framework/ReadJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tk::FileUtils::getInstance().setSearchPaths({FuzzScratch::dir()});
    FuzzScratch::writeOnly("language_.json", data, size);
    ReadJson::reset();
    ReadJson* texts = ReadJson::getInstance();
    for (int language : {0, 1, 9, 21}) {
        texts->getStringByKey("hello", language);
        texts->getStringByKey("", language);
    }
    ReadJson::reset();
    return 0;
}
