// Mapping a large block ahead of writing it is a hint about time only: what
// the block holds, and blocks too small or absent, are left as they are.
#include "platform/PageMemory.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

TEST(PageMemory, MappingABlockForWritingKeepsWhatItHolds) {
    // Sizes around the smallest block that is mapped, at an odd start.
    for (const size_t size : {size_t(1000), size_t(1) << 20, (size_t(3) << 20) + 12345}) {
        std::vector<uint8_t> block(size + 7);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = uint8_t(i * 31 + 7);
        page_memory::MapForWriting(block.data() + 7, size);
        size_t changed = 0;
        for (size_t i = 0; i < block.size(); ++i)
            changed += block[i] != uint8_t(i * 31 + 7);
        EXPECT_EQ(changed, 0u) << size << " bytes";
    }
    page_memory::MapForWriting(nullptr, size_t(8) << 20); // nothing to map
}
