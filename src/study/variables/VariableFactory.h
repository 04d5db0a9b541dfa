#pragma once

namespace Dravono {
class TVariable;
}

namespace DravonoImpl {

class TDatasetImpl;

// Creates the variable of a kind (0 numeric, 1 fixed string, 2 dynamic string,
// 3 date) for the dataset's record of that ID; the caller owns it. The kinds
// read the rest of their record in their constructors.
Dravono::TVariable* CreateVariable(TDatasetImpl* Owner, int ID, int Kind);

} // namespace DravonoImpl
