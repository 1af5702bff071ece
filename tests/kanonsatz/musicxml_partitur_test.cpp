// Tests of the MusicXML rendering of an arrangement: whole documents for the example canon
// without and with options, and the quoting of text for XML.
#include "musicxml_partitur.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhilfe.h"

using namespace kanonsatz;

namespace {

// The example canon with `melodie` as a MusicXML document.
std::string als_musicxml(const std::vector<int>& melodie, const partiturvorgaben& vorgaben)
{
    std::ostringstream strom;
    musicxml_partitur_schreiben(anordnen(beispielstimmen, melodie, vorgaben), strom);
    return strom.str();
}

// The same canon as beispiel_dreistimmig.ly: parts "Stimme 2", "Stimme 1", "Stimme 3" from the top.
TEST(MusicxmlPartitur, BeispielDreistimmigGanzeDatei)
{
    EXPECT_EQ(als_musicxml({0, 2, 1, -1}, partiturvorgaben()), vorlage("beispiel_dreistimmig.musicxml"));
}

// The same arrangement as beispiel_vorgaben.ly.
TEST(MusicxmlPartitur, TitelTempoInstrumenteUndSchluesselNachLage)
{
    EXPECT_EQ(als_musicxml({0, -3, -4, -3, -4, 4}, beispielvorgaben()), vorlage("beispiel_vorgaben.musicxml"));
}

// The same round as beispiel_rund.ly, with the same marks.
TEST(MusicxmlPartitur, RundkanonMitGemeinsamemSchluss)
{
    std::ostringstream strom;
    musicxml_partitur_schreiben(anordnen(beispielstimmen, {0, 2, 1, -1, 1}, {}, -1, satzform{2, true, true}), strom);
    EXPECT_EQ(strom.str(), vorlage("beispiel_rund.musicxml"));
}

// Without a title the document has no work and no movement title.
TEST(MusicxmlPartitur, OhneTitel)
{
    partiturvorgaben vorgaben;
    vorgaben.titel = "";
    const std::string text = als_musicxml({0}, vorgaben);
    EXPECT_EQ(text.find("<work"), std::string::npos);
    EXPECT_EQ(text.find("<movement-title"), std::string::npos);
    EXPECT_NE(text.find("</score-partwise>\n"), std::string::npos);
}

// The last two staves of five share nothing: channels 1 to 5, one part each.
TEST(MusicxmlPartitur, JedeStimmeEinKanal)
{
    einsatzschema schema(5);
    const int lagen[] = {0, 4, -7, -3, -14};
    for (int i = 0; i < 5; ++i)
        schema.einfuegen(i, stimme(2 * i, lagen[i]));
    const int melodie[] = {0, 1};
    std::ostringstream strom;
    musicxml_partitur_schreiben(anordnung(schema, folge(2, melodie), partiturvorgaben()), strom);
    const std::string text = strom.str();
    for (int kanal = 1; kanal <= 5; ++kanal) {
        SCOPED_TRACE(kanal);
        const std::string teil = "P" + std::to_string(kanal);
        EXPECT_NE(text.find("<score-part id=\"" + teil + "\">"), std::string::npos);
        EXPECT_NE(text.find("<midi-instrument id=\"" + teil + "-I1\">\n        <midi-channel>" + std::to_string(kanal) +
                            "</midi-channel>"),
                  std::string::npos);
        EXPECT_NE(text.find("<part id=\"" + teil + "\">"), std::string::npos);
    }
    EXPECT_EQ(text.find("P6"), std::string::npos);
}

TEST(MusicxmlPartitur, TextFuerXml)
{
    const struct {
        std::string text;
        std::string xml;
    } faelle[] = {
        {"Kanon", "Kanon"},
        {"", ""},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"<a href=\"x\">", "&lt;a href=&quot;x&quot;&gt;"},
        {"it's", "it&apos;s"},
        {"&amp;", "&amp;amp;"},
        {"]]>", "]]&gt;"},
        {"\\ { } f\xc3\xbcr", "\\ { } f\xc3\xbcr"},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(xml_text(fall.text), fall.xml) << fall.text;
}

} // namespace
