/*
 * Creates the shared base's tables of countries, provinces and tax-office country codes, and puts
 * in the rows they start with. Paises and Provincias each get one seed row through SiembraFila,
 * while the tax-office table takes its rows from the constant list below. Each builder does its
 * creation and its seeding inside one Transaccion and reports success only after confirma, so a
 * caller can treat false as "not done". GrabaTblPaisesHP can also be called by itself on a table
 * that already exists.
 */
#include "schema/FlsPaises.h"

#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "core/Transaccion.h"
#include "schema/FlsVelmor.h"
#include "schema/Siembra.h"

namespace velmor {

namespace {

// Plain pointers to literals, so the whole list can be constexpr. The text is read back with
// QString::fromUtf8, which the accented names need.
struct PaisHP {
    const char* codigo;
    const char* nombre;
};

// The tax office's codes; parts of a country carry its code under names of their own.
// clang-format off
constexpr PaisHP kPaisesHP[] = {
    {"AF", "AFGANISTÁN"}, {"AL", "ALBANIA"}, {"DE", "ALEMANIA,ISLA DE HELGOLAND"}, {"AD", "ANDORRA"},
    {"AO", "ANGOLA"}, {"AO", "CABINDA"}, {"AI", "ANGUILA"}, {"AQ", "ANTÁRTIDA"},
    {"AG", "ANTIGUA Y BARBUDA"}, {"AN", "ANTILLAS NEERLADESAS"}, {"SA", "ARABIA SAUDI"}, {"DZ", "ARGELIA"},
    {"AR", "ARGENTINA"}, {"AM", "ARMENIA"}, {"AW", "ARUBA"}, {"AU", "AUSTRALIA"}, {"AT", "AUSTRIA"},
    {"AZ", "AZERBAIYAN"}, {"BS", "BAHAMAS"}, {"BH", "BAHRÉIN"}, {"BD", "BANGLADESH"}, {"BB", "BARBADOS"},
    {"BE", "BÉLGICA"}, {"BZ", "BELICE"}, {"BJ", "BENIN"}, {"BM", "BERMUDAS"}, {"BY", "BIELORRUSIA"},
    {"BO", "BOLIVIA"}, {"BA", "BOSNIA - HERZEGOVINA"}, {"BW", "BOTSUANA"}, {"BV", "BOUVET, ISLA"},
    {"BR", "BRASIL"}, {"BN", "BRUNÉ"}, {"BG", "BULGARIA"}, {"BF", "BURKINA FASO"}, {"BI", "BURUNDI"},
    {"BT", "BUTÁN"}, {"CV", "REPUBLICA DE CABO VERDE"}, {"KY", "ISLAS CAIMÁN"}, {"KH", "CAMBOYA"},
    {"CM", "CAMERÚN"}, {"CA", "CANADÁ"}, {"CF", "REPUBLICA CONTROAFRICANA"},
    {"CC", "ISLAS DE COCOS (KEELING)"}, {"CO", "COLOMBIA"}, {"KM", "COMORAS"}, {"CG", "CONGO"},
    {"CD", "REPUBLICA DEMOGRATICA DEL CONGO (ZAIRE)"}, {"CK", "ISLAS COOK"},
    {"KP", "REPUBLICA POPULAR DEMOCRATICA DE COREA (COREA DEL NORTE)"},
    {"KR", "REPUBLICA DE COREA (COREA DEL SUR)"}, {"CI", "COSTA DE MARFIL"}, {"CR", "COSTA RICA"},
    {"HR", "CROACIA"}, {"CU", "CUBA"}, {"TD", "CHAD"}, {"CZ", "REPUBLICA CHECA"}, {"CL", "CHILE"},
    {"CN", "CHINA"}, {"CY", "CHIPRE"}, {"DK", "DINAMARCA"}, {"DM", "DOMINICA"},
    {"DO", "REPUBLICA DOMINICANA"}, {"EC", "ECUADOR"}, {"EG", "EGIPTO"},
    {"AE", "EMIRATOS ARABES UNIDOS (ABU DABI, DUBAL, SHARYA, UMM AL-QAIEAIN, RAS AL-JAIMA Y FUAIRA)"},
    {"ER", "ERITREA"}, {"SK", "ESLOVAQUIA"}, {"SI", "ESLOVENIA"}, {"ES", "ESPAÑA"},
    {"US", "ESTADOS UNIDOS DE AMERICA"}, {"EE", "ESTONIA"}, {"ET", "ETIOPIA"}, {"FO", "ISLAS FEROE"},
    {"PH", "FILIPINAS"}, {"FI", "FINLANDIA (INCLUIDAS LAS ISLAS ALAND)"}, {"FJ", "FIYI"}, {"FR", "FRANCIA"},
    {"FR", "REUNION"}, {"FR", "GUADALUPE"}, {"FR", "MARTINICA"}, {"FR", "GUAYANA FRANCESA"},
    {"GA", "GABÓN"}, {"GM", "GAMBIA"}, {"GE", "GEORGIA"}, {"GS", "GEORGIA DEL SUR"},
    {"GS", "ISLAS SANDWICH DEL SUR"}, {"GH", "GHANA"}, {"GI", "GIBRALTAR"}, {"GD", "GRANADA"},
    {"GR", "GRECIA"}, {"GL", "GROENLANDIA"}, {"GU", "GUAM"}, {"GT", "GUATEMALA"}, {"GG", "GUERNESEY"},
    {"GN", "GUINEA"}, {"GQ", "GUINEA ECUATORIAL"}, {"GW", "GUINEA - BISSAU"}, {"GY", "GUYANA"},
    {"HT", "HAITÍ"}, {"HM", "ISLAS HEARD"}, {"HM", "ISLAS MCDONALD"}, {"HN", "HONDURAS"},
    {"HN", "ISLAS DEL CISNE"}, {"HK", "HONG - KONG"}, {"HU", "HUNGRIA"}, {"IN", "INDIA"},
    {"ID", "INDONESIA"}, {"IR", "IRÁN"}, {"IQ", "IRAQ"}, {"IE", "IRLANDA"}, {"IM", "ISLA DE MAN"},
    {"IS", "ISLANDIA"}, {"IL", "ISRAEL"}, {"IT", "ITALIA"}, {"IT", "LMGNO"}, {"JM", "JAMAICA"},
    {"JP", "JAPON"}, {"JE", "JERSEY"}, {"JO", "JORDANIA"}, {"KZ", "KAZAJSTÁN"}, {"KE", "KENIA"},
    {"KG", "KIRGUSTÁN"}, {"KI", "KIRIBATI"}, {"KW", "KUWAIT"}, {"LA", "LAOS"}, {"LS", "LESOTHO"},
    {"LV", "LETONIA"}, {"LB", "LIBANO"}, {"LR", "LEBERIA"}, {"LY", "LIBIA"}, {"LI", "LIECHTHENSTEIN"},
    {"LT", "LITUANIA"}, {"LU", "LUXEMBURGO"},
    {"XG", "LUXEMBURGO (POR LO QUE RESPECTA A LAS RENTAS PERCIBIDAS POR LAS SOCIEDADES A QUE SE REFIERRE EL PARRAFO 1 DEL PROTOCOLO ANEZO AL CONVENIO DE DOBLE IMPOSICION 3 DE JUNIO 1966)"},
    {"MO", "MACAO"}, {"MK", "MACEDONIA"}, {"MG", "MADAGASCAR"}, {"MY", "MALASIA"}, {"MY", "SARAWEK"},
    {"MY", "SABAH"}, {"MY", "LABUÁN"}, {"MW", "MALAWI"}, {"MV", "MALDIVAS"}, {"ML", "MALI"},
    {"MT", "MALTA"}, {"MT", "GOZO"}, {"MT", "COMINO"}, {"FK", "ISLAS MALVINAS"},
    {"MP", "ISLAS MARIANAS DEL NORTE"}, {"MA", "MARRUECOS"}, {"MH", "ISLAS MARSHALL"}, {"MU", "MAURICIO"},
    {"MR", "MAURITANIA"}, {"YT", "MAYOTE"},
    {"UM", "ISLAS MENORES ALEJADAS DE LOS EEUU (BAKER, HOWLAND, JERVIS, JOHSTON, KINGMAN REEF, MIDWAY, NEVESSE, PALMIRA Y WAKE)"},
    {"MX", "MEXICO"}, {"FM", "FEDERACION DE ESTADOS DE MICRONESIA"}, {"MD", "MOLDAVIA"}, {"MC", "MONACO"},
    {"MN", "MONGOLIA"}, {"ME", "MONTENEGRO"}, {"MS", "MONSERRAT"}, {"MZ", "MOZAMBIQUE"},
    {"MM", "MYANNMAR (ANTIGUA BIRMANIA)"}, {"NA", "NAMIBIA"}, {"NR", "NAURU"}, {"CX", "ISLA NAVIDAD"},
    {"NP", "NEPAL"}, {"NI", "NICARAGUA"}, {"NE", "NIGER"}, {"NG", "NIGERIA"}, {"UN", "ISLA NIUE"},
    {"NF", "ISLA NORFOLK"}, {"NO", "NORUEGA"}, {"NC", "NUEVA CLEDONIA"}, {"NC", "ISLAS LEALTAD"},
    {"NC", "ISLA MARE"}, {"NC", "ISLA LIFOU"}, {"NC", "ISLA OUVEA"}, {"NZ", "NUEVA ZELANDA"},
    {"IO", "TERRITORIO BRITANICO DEL OCÉANO INDICO"}, {"OM", "OMAN"}, {"NL", "PAISES BAJOS"},
    {"PK", "PAKISTÁN"}, {"PW", "PALAU"}, {"PA", "PANAMA"}, {"PG", "PAPUA NUEVA GUINEA"}, {"PY", "PARAGUAY"},
    {"PE", "PERÚ"}, {"PN", "PITCAIRN"}, {"PN", "ISLAS HENDERSON"}, {"PN", "ISLAS DUCLE"},
    {"PN", "ISLAS DENO"}, {"PF", "POLINESIA FRANCESA"}, {"PL", "POLONIA"}, {"PT", "PORTUGAL"},
    {"PT", "ARCHIPIELAGO AZORES"}, {"PT", "ARCHIPIELAGO MADEIRA"}, {"PR", "PUERTO RICO"}, {"QA", "QATAR"},
    {"GB", "REINO UNIDO"}, {"RW", "RUANDA"}, {"RO", "RUMANÍA"}, {"RU", "FEDERACION DE RUSIA"},
    {"SB", "ISLAS SALOMON"}, {"SV", "EL SALVADOR"}, {"WS", "SAMOA OCCIDENTAL"}, {"AS", "SAMOA AMERICANA"},
    {"KN", "SAN CRISTOBA Y NIEVES (SAINT KITTS Y NEVIS)"}, {"SM", "SAN MARINO"},
    {"PM", "SAN PEDRO Y MIQUELON"}, {"VC", "SAN VICENTE Y LAS GRANADINAS"}, {"SH", "SANTA ELENA"},
    {"SH", "ISLAS DE LA ESCENSION"}, {"SH", "ARCHIPIELAGO TRISTAN DE CUHNA"}, {"LC", "SANTA LUCIA"},
    {"ST", "SANTO TOME Y PRINCIPE"}, {"SN", "SENEGAL"}, {"RS", "SERBIA"}, {"SC", "SEYCHELLES"},
    {"SL", "SIERRA LEONA"}, {"SG", "SINGAPUR"}, {"SY", "SIRIA"}, {"SO", "SOMALIA"}, {"LK", "SRI LANKA"},
    {"SZ", "SUAZILANDIA"}, {"ZA", "SUDAFRICA"}, {"SD", "SUDAN"}, {"SE", "SUECIA"}, {"CH", "SUIZA"},
    {"CH", "BUSINGER"}, {"CH", "CAMPONE"}, {"SR", "SURINAM"}, {"TH", "TAILANDIA"}, {"TW", "TAIWÁN"},
    {"TZ", "REPUBLICA DE TANZANIA"}, {"TZ", "ISLAS DE ZANZIBAR"}, {"TZ", "ISLAS DE PEMBA"},
    {"TJ", "TAYKISTÁN"}, {"PS", "CISJORDANIA"}, {"PS", "FRANJA DE GAZA"}, {"TF", "ISLA DE NUEVA AMSTERDAM"},
    {"TF", "ISLA DE SAN PABLO"}, {"TF", "ISLAS CROZET"}, {"TF", "KERGUELEN"}, {"TL", "TIMON LESTE"},
    {"TG", "TOGO"}, {"TK", "ISLAS TOKELAU"}, {"TO", "TONGA"}, {"TT", "TRINIDAD Y TOBAGO"}, {"TN", "TUNEZ"},
    {"TC", "ISLAS TURCAS Y CAICOS"}, {"TM", "TURKMENISTÁN"}, {"TR", "TURQUIA"}, {"TV", "TUVALU"},
    {"UA", "UCRANIA"}, {"UG", "UGANDA"}, {"UY", "URUGUAY"}, {"UZ", "UZBEKISTAN"}, {"VU", "VANUATU"},
    {"VA", "CIUDAD DEL VATICANO"}, {"VE", "VENEZUELA"}, {"VN", "VIETNAM"},
    {"VG", "ISLAS VIRGENES BRITANICAS"}, {"VI", "ISLAS VIRGENES DE LOS EEUU"}, {"WF", "ISLAS WALLIS"},
    {"WF", "ISLAS FUTUNA"}, {"WF", "ISLA ALOFI"}, {"YE", "YEMEN"}, {"DJ", "YIBUTI"}, {"ZM", "ZAMBIA"},
    {"ZW", "ZIMBABWE"},
};
// clang-format on

QString tablaPaisesHP() { return QStringLiteral("TBLPaisesHP").toUpper(); }

} // namespace

// Safe to repeat on a base that has the table: the creation is for a missing table, and
// SiembraFila adds Spain only when no row has CdPais "ES". A Spain row whose name was edited keeps
// its name.
bool CreaTablaPaises(const Base& base)
{
    Transaccion t(base.sesion());
    // Without an active transaction nothing is attempted, since the table and its seed row have to
    // be confirmed together.
    if (!t.activa())
        return false;
    // The lists as a statement of their own: GCC's -O2 flow analysis takes the list
    // temporaries of a short-circuit chain for unset.
    if (!CreaTablaSiFalta(base, QStringLiteral("Paises"),
            {{"CdPais", "text", 3, ""}, {"TxPais", "text", 50, ""}, {"PaisHP", "text", 2, ""}},
            {{"Paises", "CdPais", true}}))
        return false;
    // The && keeps the order: confirma runs only when the seeding gave true, so a failed seed
    // leaves the function with the transaction unconfirmed. PaisHP is not in the map, so the seed
    // leaves that column unset.
    return SiembraFila(base, QStringLiteral("Paises"), {QStringLiteral("CdPais")},
                       {{"CdPais", "ES"}, {"TxPais", QStringLiteral("ESPAÑA")}})
        && t.confirma();
}

// Follows the steps of CreaTablaPaises, but with a two-part key, because a province code has a
// meaning only within its country.
bool CreaTablaProvincias(const Base& base)
{
    Transaccion t(base.sesion());
    if (!t.activa())
        return false;
    // The index spans country and province together, so code "46" can stand under "ES" and again
    // under another country.
    if (!CreaTablaSiFalta(base, QStringLiteral("Provincias"),
            {{"CdPais", "text", 3, ""}, {"CdProvi", "text", 3, ""}, {"TxProvi", "text", 50, ""}},
            {{"Provincias", "CdPais,CdProvi", true}}))
        return false;
    // Both key fields are searched: the condition becomes CdPais = "ES" AND CdProvi = "46". With
    // CdProvi alone, a province 46 of another country would pass for Valencia and the row would
    // not be added.
    return SiembraFila(base, QStringLiteral("Provincias"), {QStringLiteral("CdPais"), QStringLiteral("CdProvi")},
                       {{"CdPais", "ES"}, {"CdProvi", "46"}, {"TxProvi", "VALENCIA"}})
        && t.confirma();
}

// Walks the constant list and hands each pair to one Sembrador, stopping at the first failure. The
// table must exist already, as nothing here creates it.
bool GrabaTblPaisesHP(const Base& base)
{
    // Code and name together form the key, as the first list shows, because one code may have
    // several rows: "AO" stands for both ANGOLA and CABINDA, and "FR" for FRANCIA and four
    // territories. Keyed by code alone, the second name of each code would count as present.
    Sembrador s(base, tablaPaisesHP(), {"PaisHP", "TxPaisHP"}, {"PaisHP", "TxPaisHP"});
    // The values go in the order of the column lists above, code first and then name. The code is
    // put in upper case here, so an entry typed in lower case in the list would still be stored
    // like the others.
    for (const PaisHP& p : kPaisesHP)
        if (!s.siembra({QString::fromUtf8(p.codigo).toUpper(), QString::fromUtf8(p.nombre)}))
            return false;
    // Reached only when every pair went through; an early return above leaves the Sembrador
    // unconfirmed.
    return s.confirma();
}

// Creates and fills the table only when it is missing. A name later added to the constant list
// therefore does not reach an existing table through this function; that takes a call to
// GrabaTblPaisesHP.
bool CreaTablaTBLPaisesHP(const Base& base)
{
    const QString tabla = tablaPaisesHP();
    // An existing table ends the work with success before any transaction is opened, whatever rows
    // it holds.
    if (ExisteTabla(base, tabla))
        return true;
    // Built and filled together: a table left without its rows would never be filled.
    Transaccion t(base.sesion());
    // Unlike the two builders above, this one shows the error itself before it gives false.
    if (!t.activa()) {
        MuestraErrorProducido();
        return false;
    }
    // The name column is 250 wide, against 50 in Paises, because some official names run to a long
    // sentence, such as the "XG" entry for Luxembourg. The index covers code and name, the same
    // pair GrabaTblPaisesHP uses as its key.
    if (!CreaTablaSiFalta(
            base, tabla,
            {{"PaisHP", "text", 2, ""}, {"TxPaisHP", "text", 250, ""}, {"NewDefinicion", "boolean", 1, ""}},
            {{tabla, "PaisHP,TxPaisHP", true}}))
        return false;
    // The order matters: GrabaTblPaisesHP confirms its own Sembrador first, inside the transaction
    // opened here, and t is confirmed last. If either gives false, control falls to the error
    // message below.
    if (GrabaTblPaisesHP(base) && t.confirma())
        return true;
    MuestraErrorProducido();
    return false;
}

} // namespace velmor
