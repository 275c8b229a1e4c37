// The save store opening a file as the game finds it: recovery of a damaged file, then reads.
#include "FuzzScratch.h"
#include "data/ConfigXml.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        ConfigXml::setDurable(false); // no sync per input: the disk is not under test
        tk::FileUtils::getInstance().setWritablePath(FuzzScratch::dir());
        return true;
    }();
    (void)once;
    FuzzScratch::writeOnly(sAppName + "_config.xml", data, size);
    ConfigXml::reset();
    ConfigXml::ConfigInit();
    for (const char* key : {"AAA", "FFF", "III", "UUU"}) ConfigXml::getProp("ABCD", key);
    ConfigXml::getStrProp("BCDE", "FFFF");
    ConfigXml::reset();
    return 0;
}
