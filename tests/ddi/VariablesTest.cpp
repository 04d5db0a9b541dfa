// The "var" elements: identity, position, documentation, value ranges and
// format of every kind of variable.

#include "DdiFixture.h"

#include "studywriter/Kinds.h"

namespace {

using StudyWriter::TNumericVariable;

// The name is "n" plus the id's last decimal digit, so id 12 gives "n2" and id 1 gives "n1". Data
// type 3 writes values without a UNITS attribute. Rows using 10 get UNITS="REAL".
std::shared_ptr<TNumericVariable> Numeric(std::uint32_t id, std::uint8_t dataType = 3) {
    auto variable = std::make_shared<TNumericVariable>(id, u"n" + std::u16string(1, u'0' + id % 10));
    variable->DataType = dataType;
    return variable;
}

} // namespace

class DdiVariablesTest : public DdiTestBase {
protected:
    // The "var" of a study whose dataset 3 holds only that variable, which
    // asks for no statistics unless it has options of its own.
    std::string Var(const std::shared_ptr<StudyWriter::AVariable>& variable, bool brief = false) {
        // Var changes the variable it is given, so these default options stay on it for later
        // calls with the same object.
        if (variable->ExtendedInfo.Empty())
            variable->ExtendedInfo = StudyWriter::XmlBlock(
                R"(<ExtVarInf><StatOptions Valid="FALSE" Min="FALSE" Max="FALSE" Mean="FALSE" StdDev="FALSE"/>)"
                "</ExtVarInf>");
        // Each call builds a new study. Dataset ID 3 appears as files="F3" in every expected
        // string.
        StudyWriter::TStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.ID = 3;
        dataset.CaseCount = 2;
        dataset.Variables.push_back(variable);
        // The study is written to MPath and reopened through the reader, so each expectation
        // covers the round trip through the study file and not just the in-memory model.
        StudyWriter::Write(study, MPath);
        MStudy = std::make_unique<Dravono::TStudy>(FileUtils::TFileName(MPath), true);
        // BriefVariables is set on every call, so a brief call does not carry over into the next
        // one.
        DDI::TParams params = Params();
        params.BriefVariables = brief;
        MDocument = DDI::BuildCodeBook(*MStudy, "", params);
        return At("dataDscr/var");
    }
};

TEST_F(DdiVariablesTest, IdentityAndLocation) {
    auto numeric = Numeric(12);
    numeric->Decimals = 2;
    numeric->Measure = 3;
    numeric->StartColumn = 10;
    numeric->Width = 4;
    numeric->Label = "Label";
    // EndPos is StartPos plus Width minus one: 10 + 4 - 1 = 13. Measure 3 writes intrvl="contin",
    // while variables without it write "discrete".
    EXPECT_EQ(Var(numeric), "<var ID=\"V12\" name=\"n2\" files=\"F3\" dcml=\"2\" intrvl=\"contin\">"
                            "<location StartPos=\"10\" EndPos=\"13\" width=\"4\"/><labl>Label</labl>"
                            "<varFormat type=\"numeric\" schema=\"other\"/></var>");
    // With brief variables: the attributes and the label only.
    numeric->Documentation = StudyWriter::XmlBlock("<VarDoc><LitQuest>Q?</LitQuest></VarDoc>");
    // The documentation and the minimum would add qstn and valrng. Brief output drops them, and it
    // also drops location and varFormat.
    numeric->Minimum = 1;
    EXPECT_EQ(Var(numeric, true), "<var ID=\"V12\" name=\"n2\" files=\"F3\" dcml=\"2\" intrvl=\"contin\">"
                                  "<labl>Label</labl></var>");

    struct TCase {
        std::uint32_t Start, Width;
        const char* Location;
    };
    // An unset start leaves out StartPos and EndPos. An unset width leaves out width and EndPos.
    // With both unset, no location element is written.
    const TCase locations[] = {{StudyWriter::IntNotSet, 8, "<location width=\"8\"/>"},
                               {5, StudyWriter::IntNotSet, "<location StartPos=\"5\"/>"},
                               {StudyWriter::IntNotSet, StudyWriter::IntNotSet, ""}};
    for (const TCase& c : locations) {
        auto variable = Numeric(1);
        variable->StartColumn = c.Start;
        variable->Width = c.Width;
        EXPECT_EQ(Var(variable), std::string("<var ID=\"V1\" name=\"n1\" files=\"F3\" intrvl=\"discrete\">") +
                                     c.Location + "<labl/><varFormat type=\"numeric\" schema=\"other\"/></var>");
    }
}

TEST_F(DdiVariablesTest, NumericRanges) {
    struct TCase {
        std::uint8_t DataType;
        double Min, Max;
        TNumericVariable::TMissing Missing[3];
        const char* Expected;  // between "labl" and "varFormat"
    };
    // A Minimum or Maximum equal to SysMissing is left out, so a row with only Max = 7 writes only
    // max.
    const double none = StudyWriter::SysMissing;
    const std::uint8_t Interval = StudyWriter::MISSING_INTERVAL;
    const std::uint8_t AtLeast = StudyWriter::MISSING_GREATER_OR_EQUAL;
    const std::uint8_t AtMost = StudyWriter::MISSING_LESS_OR_EQUAL;
    // Each missing entry is a type and a value. Type 1 writes an item. Interval entries in
    // consecutive slots pair up as min and max. AtLeast writes only min, AtMost writes only max,
    // and empty slots write nothing.
    const TCase cases[] = {
        {10, 0.5, 7, {}, "<valrng><range UNITS=\"REAL\" min=\"0.5\" max=\"7\"/></valrng>"},
        {3, none, 7, {}, "<valrng><range max=\"7\"/></valrng>"},
        {3, none, none, {{1, 9}, {1, 99}, {}}, "<invalrng><item VALUE=\"9\"/><item VALUE=\"99\"/></invalrng>"},
        {10, none, none, {{1, 9.5}, {}, {}}, "<invalrng><item UNITS=\"REAL\" VALUE=\"9.5\"/></invalrng>"},
        // Values of whole-number variables are truncated toward zero.
        {9, none, none, {{Interval, -9.5}, {Interval, -1}, {}}, "<invalrng><range min=\"-9\" max=\"-1\"/></invalrng>"},
        {9, none, none, {{AtLeast, 90}, {}, {}}, "<invalrng><range min=\"90\"/></invalrng>"},
        {9, none, none, {{AtMost, 90}, {}, {}}, "<invalrng><range max=\"90\"/></invalrng>"},
        {10, none, none, {{Interval, 1}, {Interval, 5}, {1, 9}},
         "<invalrng><range UNITS=\"REAL\" min=\"1\" max=\"5\"/><item UNITS=\"REAL\" VALUE=\"9\"/></invalrng>"},
        // A missing definition without a value writes nothing, and "invalrng" is left out with it.
        {3, none, none, {{1, none}, {}, {}}, ""},
    };
    for (const TCase& c : cases) {
        auto variable = Numeric(1, c.DataType);
        variable->Minimum = c.Min;
        variable->Maximum = c.Max;
        for (int i = 0; i < 3; ++i)
            variable->Missing[i] = c.Missing[i];
        // Streaming Expected tells which row failed.
        EXPECT_EQ(Var(variable), std::string("<var ID=\"V1\" name=\"n1\" files=\"F3\" intrvl=\"discrete\"><labl/>") +
                                     c.Expected + "<varFormat type=\"numeric\" schema=\"other\"/></var>")
            << c.Expected;
    }
}

TEST_F(DdiVariablesTest, StringAndDateVariables) {
    auto fixed = std::make_shared<StudyWriter::TFixedStringVariable>(4, u"s", 3);
    fixed->Missing[0] = {1, "XX"};
    fixed->Missing[1] = {1, "\xC4"};  // stored in Windows-1252
    // The stored byte is written out as its two-byte UTF-8 form, as the expected VALUE shows.
    EXPECT_EQ(Var(fixed), "<var ID=\"V4\" name=\"s\" files=\"F3\" intrvl=\"discrete\"><labl/>"
                          "<invalrng><item VALUE=\"XX\"/><item VALUE=\"\xC3\x84\"/></invalrng>"
                          "<varFormat type=\"character\" schema=\"other\"/></var>");
    // After slot 0 is reset to type 0, no invalrng is written at all, even though slot 1 still
    // holds a value.
    fixed->Missing[0] = {0, ""};
    EXPECT_EQ(Var(fixed), "<var ID=\"V4\" name=\"s\" files=\"F3\" intrvl=\"discrete\"><labl/>"
                          "<varFormat type=\"character\" schema=\"other\"/></var>");

    // A dynamic string variable writes the same character format as a fixed one, with no width or
    // location.
    auto dynamic = std::make_shared<StudyWriter::TDynamicStringVariable>(5, u"d");
    EXPECT_EQ(Var(dynamic), "<var ID=\"V5\" name=\"d\" files=\"F3\" intrvl=\"discrete\"><labl/>"
                            "<varFormat type=\"character\" schema=\"other\"/></var>");
    // A date variable is written as character data that carries the formatname and
    // category="date".
    auto date = std::make_shared<StudyWriter::TDateVariable>(6, u"t");
    EXPECT_EQ(Var(date), "<var ID=\"V6\" name=\"t\" files=\"F3\" intrvl=\"discrete\"><labl/>"
                         "<varFormat type=\"character\" formatname=\"Dravono.date\" schema=\"other\" "
                         "category=\"date\"/></var>");
}

TEST_F(DdiVariablesTest, Documentation) {
    auto variable = Numeric(1);
    variable->Documentation = StudyWriter::XmlBlock(R"(<VarDoc>
  <Imputation>Imp  </Imputation><Security>Sec</Security><Embargo>Emb<ExtLink URI="http://e"/></Embargo>
  <EmbargoDate y="2006" m="1" d="31"/><RespUnit>Resp</RespUnit><AnlysUnit>Unit</AnlysUnit>
  <PreQuest>Pre</PreQuest><LitQuest>Lit</LitQuest><PostQuest>Post</PostQuest><IntrvInstr>Ins</IntrvInstr>
  <UndocCodes>Und</UndocCodes><Universe IncludedInUniverse="FALSE">Adults</Universe><TotalResp>Tot</TotalResp>
  <Text>Txt</Text><StdCats>Std</StdCats><StdCatsDate y="1988" m="7"/><CodingInstr>Cod</CodingInstr>
  <Version><Text>V1</Text></Version><Concepts><Keywords><kw Text="c" Vocab="v"/></Keywords></Concepts>
  <Notes>Not</Notes></VarDoc>)");
    // Trailing blanks are trimmed ("Imp  " gives "Imp"). EmbargoDate y=2006 m=1 d=31 gives
    // 2006-01-31 with event notBefore, and StdCatsDate y=1988 m=7 gives 1988-07. The four question
    // texts are grouped into one qstn. IncludedInUniverse="FALSE" gives clusion="E". The notes
    // follow varFormat.
    EXPECT_EQ(Var(variable), "<var ID=\"V1\" name=\"n1\" files=\"F3\" intrvl=\"discrete\"><labl/>"
                             "<imputation>Imp</imputation><security>Sec</security>"
                             "<embargo date=\"2006-01-31\" event=\"notBefore\">Emb<ExtLink URI=\"http://e\"/></embargo>"
                             "<respUnit>Resp</respUnit><anlysUnit>Unit</anlysUnit>"
                             "<qstn><preQTxt>Pre</preQTxt><qstnLit>Lit</qstnLit><postQTxt>Post</postQTxt>"
                             "<ivuInstr>Ins</ivuInstr></qstn><undocCod>Und</undocCod>"
                             "<universe clusion=\"E\">Adults</universe><TotlResp>Tot</TotlResp><txt>Txt</txt>"
                             "<stdCatgry date=\"1988-07\">Std</stdCatgry><codInstr>Cod</codInstr>"
                             "<verStmt><version>V1</version></verStmt><concept vocab=\"v\">c</concept>"
                             "<varFormat type=\"numeric\" schema=\"other\"/><notes>Not</notes></var>");

    // A date without embargo text still makes the embargo; one without standard categories does not.
    variable->Documentation = StudyWriter::XmlBlock(
        R"(<VarDoc><EmbargoDate y="2006"/><StdCatsDate y="1988"/><Universe IncludedInUniverse="FALSE"/></VarDoc>)");
    // The Universe marked as excluded but holding no text writes no universe element either.
    EXPECT_EQ(Var(variable), "<var ID=\"V1\" name=\"n1\" files=\"F3\" intrvl=\"discrete\"><labl/>"
                             "<embargo date=\"2006\" event=\"notBefore\"/>"
                             "<varFormat type=\"numeric\" schema=\"other\"/></var>");
}
