#pragma once

namespace Dravono {
class TStudy;
}

namespace DDI {

class ACodeBookSink;
struct TParams;

// "dataDscr": the variable groups and the variables of every dataset; written
// also when it stays empty. Each variable goes to the sink once it is built.
void WriteDataDscr(const Dravono::TStudy& study, const TParams& params, ACodeBookSink& sink);

} // namespace DDI
