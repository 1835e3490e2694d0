#include "core/map_reader.h"
#include "core/map_writer.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// Every map in the fuzzer's corpus, including the inputs that once broke the
// reader, either fails cleanly or reads, writes and reads back to the same text.
TEST(FuzzCorpus, EveryInputReadsOrFailsCleanly)
{
    const std::filesystem::path corpus = TONVIK_FUZZ_CORPUS;
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;

    int inputs = 0;
    for ( const auto& file : std::filesystem::directory_iterator(corpus) )
    {
        SCOPED_TRACE(file.path().filename().string());
        std::ifstream stream(file.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << stream.rdbuf();
        ++inputs;

        RecordingNotifier notifier;
        testing::internal::CaptureStdout();
        try
        {
            const std::string written = create_xml(read_map_text(bytes.str(), "corpus"));
            EXPECT_EQ(create_xml(read_map_text(written, "rewritten")), written);
        }
        catch ( const MapFileError& error )
        {
            EXPECT_FALSE(error.reason().empty());
        }
        testing::internal::GetCapturedStdout();
    }
    EXPECT_GE(inputs, 3);
}
