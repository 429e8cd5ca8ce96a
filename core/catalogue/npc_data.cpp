/*
 * Holds the fixed facts of the 49 NPCs in a constant table in ascending code order, with findNpc
 * as the lookup by code. Each entry has a display name, an age and gender code, and two
 * instance/resource pairs of hexadecimal id text, one pair for the mesh and one for the material.
 * Codes fall in three runs (0..29, 100..111, 200..206), so code / 100 and code % 100 give the
 * edition and slot that npc_table uses for its grid. Seven entries (28, 29, 104, 105, 111, 202,
 * 203) have empty mesh ids, and the id loaders skip those. The ascending order matters: the id
 * loaders only grow their tables, and allNpcCodes promises ascending codes.
 */
#include "npc_data.hpp"

namespace core::catalogue {

// clang-format off
const std::array<NpcFacts, kNpcCount> kNpcFacts = {{
    {0,   "Female Maid",             8,  1, "FF162BF9", "3EA92511", "FFEDF30B", "51FB5DBE"},
    {1,   "Male Maid",               8,  2, "FF6A9CF5", "1CAD3BC1", "FFFBD1F7", "DE585572"},
    {2,   "Female Gardener",         8,  1, "FF6A66B9", "C150A658", "FFBEA464", "0FDF6E4E"},
    {3,   "Male Gardener",           8,  2, "FF6C20F7", "C948DD6D", "FF32519E", "FAAD8B35"},
    {4,   "Female Handyman",         16, 1, "FFEBA443", "44E5DD3D", "FF53AD0F", "E97BB8E6"},
    {5,   "Male Handyman",           16, 2, "FFEDE20D", "4CFDA608", "FFAB7EE3", "BB4C2E4B"},
    {6,   "Female Police Officer",   8,  1, "FF03C93A", "C5E75E2D", "FF82F28B", "CDA9439D"},
    {7,   "Male Police Officer",     8,  2, "FFBDBF24", "FD526ADD", "FF4B681F", "357BB0E0"},
    {8,   "Female Firefighter",      8,  1, "FFC3A2D1", "29082721", "FF338E74", "6D6A74F0"},
    {9,   "Male Firefighter",        8,  2, "FFF420D2", "432B4DDE", "FF040C77", "07491E0F"},
    {10,  "Female Mail Carrier",     8,  1, "FF0A2C51", "07906892", "FFE5CF19", "AC434FA2"},
    {11,  "Male Mail Carrier",       8,  2, "FFDECF26", "A7D587D3", "FFE32EF9", "119D8B3F"},
    {12,  "Female Pizza Delivery",   8,  1, "FF8060D3", "663BFEDF", "FFD00011", "C452241C"},
    {13,  "Male Pizza Delivery",     8,  2, "FF1F5BCD", "D2FBE9D1", "FFE78212", "AE714EE3"},
    {14,  "Female Grocery Delivery", 8,  1, "FF2FA46D", "D673BD1D", "FF759078", "AA2640F2"},
    {15,  "Male Grocery Delivery",   8,  2, "FFDC4D6E", "B85E48BF", "FF2AED94", "9455984A"},
    {16,  "Female Driver",           8,  1, "FFDA8D94", "944BD3CD", "FF624DAB", "0292B270"},
    {17,  "Male Driver",             8,  2, "FF85F078", "AA380B75", "FF4C252A", "2623BA02"},
    {18,  "Female Burglar",          8,  1, "FF6FDA44", "A9005772", "FF1BDFFE", "B19ADA6C"},
    {19,  "Male Burglar",            8,  2, "FF502B63", "7D0AD034", "FFA5A9E0", "892FEE9C"},
    {20,  "Female Newspaper",        4,  1, "FFD78435", "15FA0847", "FF06BCED", "850B9EDC"},
    {21,  "Male Newspaper",          4,  2, "FF48BF2B", "A13A1F49", "FF313EEE", "EF28F423"},
    {22,  "Female Clerk",            4,  1, "FF965DF0", "0169ACAD", "FF482D17", "33B25334"},
    {23,  "Male Clerk",              4,  2, "FFB83571", "25D8A4DF", "FFDF90A3", "4EF13E85"},
    {24,  "Female Exterminator",     8,  1, "FF641E01", "E82AAC78", "FF0023C6", "EAC0077D"},
    {25,  "Male Exterminator",       8,  2, "FFB0FD76", "486F4339", "FF9135E9", "AC433A14"},
    {26,  "Social Worker",           8,  1, "FFCF70F8", "5F151D62", "FF24DA3F", "EC7D28E9"},
    {27,  "Nanny",                   16, 1, "FF9772F9", "50CBB3B2", "FFB47B14", "BB38A168"},
    {28,  "Nanny Alternate",         16, 1, "",         "",         "FFEDB02B", "CFD9971F"},
    {29,  "Repoman",                 8,  2, "",         "",         "FF19B050", "1C1B3A1E"},
    {100, "Female Food Service",     16, 1, "FF2897AA", "DCCE9B4D", "FF75ADF9", "C054265B"},
    {101, "Male Food Service",       16, 2, "FF06FF2B", "F87F933F", "FFE2104D", "BD174BEA"},
    {102, "Female Bartender",        8,  1, "FF6F7548", "B5F4E77A", "FF087F9A", "F76F5035"},
    {103, "Male Bartender",          8,  2, "FF3008A4", "8B873FC2", "FF378EBD", "2365D773"},
    {104, "Female Chinese Delivery", 8,  1, "",         "",         "FFED4EAB", "CCF9112C"},
    {105, "Male Chinese Delivery",   8,  2, "",         "",         "FFDACCA8", "A6DA7BD3"},
    {106, "Female Barista",          8,  1, "FF1C0809", "51C330BC", "FF37D430", "031DDF4A"},
    {107, "Male Barista",            8,  2, "FF326088", "757238CE", "FFA06984", "7E5EB2FB"},
    {108, "Female Coach",            16, 1, "FF794056", "C495DAF6", "FF8812A8", "DD25CF19"},
    {109, "Male Coach",              16, 2, "FF5728D7", "E024D284", "FFAB219B", "916953AB"},
    {110, "Cheerleader",             8,  1, "FF6E3CE5", "4EAEBC31", "FF53533C", "BF173D9A"},
    {111, "Cheerleader Alternate",   8,  1, "",         "",         "FFAAB687", "FC47A634"},
    {200, "Female Waiter",           8,  1, "FF36C78D", "B6A09DE5", "FF8E711E", "A3521CAD"},
    {201, "Male Waiter",             8,  2, "FFBDC6C0", "B75E4D3C", "FF2F0CDD", "F245CEF9"},
    {202, "Female Waiter Alternate", 8,  1, "",         "",         "FFA1A902", "1E3FD433"},
    {203, "Male Waiter Alternate",   8,  2, "",         "",         "FF011D95", "1D3369C5"},
    {204, "Female Chef",             16, 1, "FF92215C", "25A8ACB9", "FF5834F3", "4895433F"},
    {205, "Male Chef",               16, 2, "FFA6554D", "62A6DC91", "FF765C72", "6C244B4D"},
    {206, "Gypsy",                   16, 1, "FF17C421", "9CD072E6", "FFDC8E0E", "B414C48D"},
}};
// clang-format on

const NpcFacts* findNpc(std::int32_t npcCode)
{
    // This is a linear scan over the 49 entries rather than an index. The codes have gaps between
    // their runs, so a code cannot be used as a position in the array. The first entry whose code
    // matches is returned.
    for (const auto& npc : kNpcFacts)
        if (npc.code == npcCode)
            return &npc;
    // Any code not in the table returns null, for example 30, 99 or -1. gflngGetNPCage,
    // gflngGetNPCgender and npcName turn that null into 0 or empty text.
    return nullptr;
}

} // namespace core::catalogue
