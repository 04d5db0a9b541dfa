#pragma once

#include "study/CollectionOwners.h"
#include "study/Exceptions.h"
#include "XmlText.h"

#include <map>
#include <memory>
#include <string>

// Stands in for the study above the variable groups and external resources:
// counts their change notices and serves XML blocks from texts.
class TFakeStudyOwner : public DravonoImpl::AVarGroupsOwner, public DravonoImpl::AExternalResourcesOwner {
public:
    void VarGroupsChanged() override { ++VarGroupsChanges; }
    void ExternalResourcesChanged() override { ++ExternalResourcesChanges; }

    std::unique_ptr<XML::TElement> ReadXMLBlock(int ID) const override {
        ++Reads;
        auto block = Blocks.find(ID);
        if (block == Blocks.end())
            Dravono::InvalidFile("No block " + std::to_string(ID) + ".");
        XML::TParser parser;
        std::unique_ptr<XML::TDocument> document(parser.ParseString(block->second));
        if (!document)
            Dravono::InvalidFile("Parsing failed.");
        return std::unique_ptr<XML::TElement>(document->ReleaseRootElement());
    }

    int VarGroupsChanges = 0;
    int ExternalResourcesChanges = 0;
    mutable int Reads = 0;
    std::map<int, std::string> Blocks;
};
