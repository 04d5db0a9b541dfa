#pragma once

// What a node of the study tree stands for: the type of its mapped node and
// the names of the mapped node's properties. The page display dispatches on
// the type; the export commands read the properties.

namespace Reader {

enum TStudyNodeType : int {
    NODE_FILE_DESCRIPTION = 2,
    NODE_FILE_DESCRIPTION_TAB = 3,
    NODE_DATASETS = 4,
    NODE_DATASET = 5,
    NODE_VARIABLES = 6,
    NODE_VARIABLE_GROUPS = 7,
    NODE_VARIABLE_GROUP = 8,
    NODE_VARIABLE = 9,
    NODE_OTHER_STUDY_MATERIALS = 12,
    NODE_OTHER_MATERIALS = 13,
    NODE_MATERIAL = 14,
    NODE_RELATED_MATERIALS = 15,
    NODE_RELATED_STUDIES = 16,
    NODE_RELATED_PUBLICATIONS = 17,
    NODE_REFERENCES = 18,
    NODE_DOCUMENTATION_SECTION = 19,
    NODE_DOCUMENTATION_TAB = 20,
    NODE_EXTERNAL_RESOURCES = 21,
    NODE_RESOURCE_GROUP = 22,
    NODE_EXTERNAL_RESOURCE = 23,
    NODE_RESOURCE_DESCRIPTION_TAB = 24,
};

// The documentation sections, the value of "TYPE" on their nodes.
enum TDocumentationSection : int { SECTION_DOCUMENT_DESCRIPTION = 0, SECTION_STUDY_DESCRIPTION = 1 };

inline constexpr const char* TypeProperty = "TYPE";
inline constexpr const char* TabIndexProperty = "TAB_INDEX";
inline constexpr const char* DatasetIDProperty = "DATASET_ID";
inline constexpr const char* IDProperty = "ID";
inline constexpr const char* IndexProperty = "INDEX";
inline constexpr const char* DefProperty = "DEF";
inline constexpr const char* ExtResDefProperty = "EXTRES_DEF";

} // namespace Reader
