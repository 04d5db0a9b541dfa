#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace spssio {

// A string wider than 255 bytes is stored as segments of 252 bytes, each a
// variable record of its own. The file writer names the segments after the
// first by a stem and one character counting modulo 36, so a string of more
// than 36 segments (about 9 KB) gets the same segment name twice, which
// readers refuse or rename. This filter holds the start of the file (the
// header and the variable records) as it is written, gives every repeated
// segment name a new one that no record uses, and passes the rest through.
// Only the names of later segments change: the first segment's name is the
// variable's, which the other records name.
class TSegmentNames {
public:
    // The file header before the first variable record.
    static constexpr std::size_t HeaderSize = 176;

    // Segments holds, per variable in file order, its number of segments.
    explicit TSegmentNames(std::vector<int> segments) : MSegments(std::move(segments)) {}

    // Takes bytes as the file writer writes them and appends what may be
    // written now to Out: nothing while the variable records are held.
    void Take(const char* data, std::size_t length, std::string& out);
    // What is still held, for a file that ended inside its variable records.
    void Finish(std::string& out);

private:
    // Where a variable record's name is, and whether it names a later segment.
    struct TName {
        std::size_t At;
        bool LaterSegment;
    };

    // True once the variable records are complete in MHeld (and renamed).
    // Each call reads on from the first record not yet read, so that a file
    // written a few bytes at a time is not parsed again from its start.
    bool Complete();
    void Rename();

    std::vector<int> MSegments;
    std::string MHeld;
    bool MPassing = false;
    std::vector<TName> MNames;    // of the records read so far
    std::size_t MAt = HeaderSize; // the first record not yet read
    std::size_t MVariable = 0;    // the variable and segment of the next record
    int MSegment = 0;
};

} // namespace spssio
