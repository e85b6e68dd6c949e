// What the command line's files and folders become: items in natural name
// order, and a count of what was skipped.
#include "components/pictures/picture_list.h"
#include "fixture_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using namespace orrery;
using namespace pictures_test;

namespace {

// Building the string from a range keeps zero bytes, which picture data contains and a C string
// would end at.
std::string fixture_text(const char* name) {
    const std::vector<uint8_t> bytes = file_bytes(fixture(name));
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> names_of(const PictureList& list) {
    std::vector<std::string> names;
    for (const MediaItem& item : list.items) {
        names.push_back(item.name);
    }
    return names;
}

} // namespace

TEST(PictureListTest, AFolderGivesItsPicturesInNaturalOrderAndCountsTheRest) {
    TempDir dir;
    const std::string jpeg = fixture_text("baseline.jpg");
    dir.write("photo-10.jpg", jpeg);
    dir.write("photo-2.jpg", jpeg);
    dir.write("photo-1.png", fixture_text("rgb8.png"));
    dir.write("turned.jpg", fixture_text("orient-6.jpg")); // shown 19 x 29
    // PNG data under a JPEG name is still listed, so the name's ending does not decide.
    dir.write("a-png-named.jpg", fixture_text("rgba8.png"));
    dir.write("notes.txt", "not a picture");
    dir.write("broken.jpg", "\xff\xd8\xff");
    dir.write(".hidden.jpg", jpeg);                                // passed over, not counted
    dir.write("sub/photo-3.jpg", jpeg);                            // not descended into
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // listing that opened it that way would hang.
    ASSERT_EQ(mkfifo((dir.path() / "pipe.jpg").c_str(), 0600), 0); // must not block

    const PictureList list = list_pictures({dir.path().string()});
    EXPECT_EQ(names_of(list),
              (std::vector<std::string>{"a-png-named.jpg", "photo-1.png", "photo-2.jpg",
                                        "photo-10.jpg", "turned.jpg"}));
    EXPECT_EQ(list.skipped, 3u); // notes.txt, broken.jpg, pipe.jpg
    for (size_t i = 0; i < list.items.size(); ++i) {
        // Indexes count from 1 over the listed items, so skipped files leave no gaps.
        EXPECT_EQ(list.items[i].index, int32_t(i + 1));
        EXPECT_EQ(list.items[i].path, (dir.path() / list.items[i].name).string());
        EXPECT_FALSE(list.items[i].is_video);
    }
    EXPECT_EQ(list.items[1].width, 29);
    EXPECT_EQ(list.items[1].height, 19);
    // The size is the one the picture is shown at, with width and height exchanged by the turn.
    EXPECT_EQ(list.items[4].width, 19);
    EXPECT_EQ(list.items[4].height, 29);
}

TEST(PictureListTest, PathsKeepTheirOrderAndFilesStandForThemselves) {
    TempDir dir;
    const std::string jpeg = fixture_text("baseline.jpg");
    const std::string z = dir.write("z.jpg", jpeg);
    dir.write("folder/b-10.jpg", jpeg);
    dir.write("folder/b-9.jpg", jpeg);
    const std::string missing = (dir.path() / "missing.jpg").string();
    // Natural order applies only among the pictures inside a folder. The paths themselves stay as
    // given, so z.jpg comes before b-9.jpg, and naming it twice lists it twice.
    const PictureList list = list_pictures({z, (dir.path() / "folder").string() + "/", missing, z});
    EXPECT_EQ(names_of(list), (std::vector<std::string>{"z.jpg", "b-9.jpg", "b-10.jpg", "z.jpg"}));
    // The folder was given with a trailing slash, which must not end up doubled in the item's
    // path.
    EXPECT_EQ(list.items[1].path, (dir.path() / "folder" / "b-9.jpg").string());
    // A path that does not exist counts as skipped and does not stop the paths after it.
    EXPECT_EQ(list.skipped, 1u);
}
