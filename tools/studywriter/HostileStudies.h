#pragma once

// Damaged and hostile studies: shapes that a valid writer never makes but a
// reader must answer in bounded time and memory. The large ones are meant to
// be written at test time, never kept in the tree.

#include "studywriter/StudyWriter.h"

#include <string>
#include <vector>

namespace StudyWriter {

// The kinds that HostileStudy writes, with what each holds:
//   deep-xml          a study description nested 1,000,000 elements deep
//   shared-groups     variable groups whose definitions each hold the next
//                     one twice, 26 levels: 2^26 groups when expanded
//   shared-resources  the same for external-resource groups
//   chain             5,000 variable-group and resource-group definitions,
//                     each holding the next, the last holding the first
//   many-cases        a dataset of 2^31 - 1 cases whose variables keep no
//                     case data
//   too-many-cases    a dataset that declares 2^31 cases
//   many-variables    1,000,000 one-byte variables of 3 cases
//   big-docs          a study description of about 500 MB of text
//   colliding-ids     100,000 one-byte variables of 3 cases whose IDs are
//                     r + k x 107,897 for a few r: the same study as
//                     many-variables at scale 0.1 but for the numbering
//   meeting-names     20,000 numeric variables of 20 cases (with columns)
//                     whose names differ without regard to case only by
//                     "." or "_" between their letters a_b.C_d...: once "."
//                     becomes "_", they are one name in 20,000 cases
//   plain-names       the same with names of the same length, v0000000_...,
//                     that differ in their first 8 characters
//   labelled-names    the same with names item000000_answer, ..., which
//                     meet once cut to 8 characters, and one value label each
//   category-chain    one numeric variable of 5 cases with 100,000
//                     categories 1, 2, ... in one chain, each the parent of
//                     the next (the first a root)
//   category-cycle    the same chain closed: the first is a child of the last
//   category-doubled-chain
//                     the same chain of 10,000 categories with the whole
//                     list given twice: every category, each parent among
//                     them, stands twice
const std::vector<std::string>& HostileKinds();

// Name I of the meeting-names study: the letters a to p joined by 15
// separators, bit j of I setting the case of letter j and making separator j
// "." instead of "_".
std::string MeetingName(std::uint32_t i);

// The study of a kind; EWriterError for an unknown kind. A smaller scale
// (from 0 to 1) shrinks the sizes, for seed corpora and quick runs.
TStudy HostileStudy(const std::string& kind, double scale = 1.0);

} // namespace StudyWriter
