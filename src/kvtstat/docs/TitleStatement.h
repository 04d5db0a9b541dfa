#pragma once

#include "foundation/Unicode.h"

namespace KVTstat {

class TTitleStatementImpl;

// The titles and identification number of a cited work, element "TitleStmt",
// held by the citation.
class TTitleStatement {
public:
    explicit TTitleStatement(TTitleStatementImpl* impl);
    ~TTitleStatement();
    TTitleStatement(const TTitleStatement&) = delete;
    TTitleStatement& operator=(const TTitleStatement&) = delete;

    void SetTitle(const TUnicode& title);
    void SetSubTitle(const TUnicode& subTitle);
    void SetAlternativeTitle(const TUnicode& title);
    void SetParallelTitle(const TUnicode& title);
    void SetIDNumber(const TUnicode& number);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TTitleStatementImpl* MImpl;
};

} // namespace KVTstat
