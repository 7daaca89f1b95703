// Template line cells as the grid holds them: the cell of a column, the numbers as shown
// and the keys a cell takes.

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunPlantillas.h"
#include "core/FunNifCif.h"
#include "core/FunTeclas.h"

namespace velmor
{


// Gives a pointer into the line itself, so writing through it changes the template line. An id
// that is not a cell of the line gives null, and the caller has to test for it.
QString* CeldaPlantilla(LineaPlantilla& l, int id)
{
    switch (id) {
    case kColRecno: return &l.Recno;
    case kColMarca: return &l.Marca;
    case kColOrden: return &l.Orden;
    case kColNdLinIgu: return &l.NdLinIgu;
    case kColTipoMvto: return &l.TipoMvto;
    case kColCdCt: return &l.CdCt;
    case kColCdSe: return &l.CdSe;
    case kColDstn: return &l.Dstn;
    case kColCdCo: return &l.CdCo;
    case kColTxCo: return &l.TxCo;
    case kColTipVto: return &l.TipVto;
    case kColPts: return &l.Pts;
    case kColDoH: return &l.DoH;
    case kColQueImpto: return &l.QueImpto;
    case kColTpc1: return &l.Tpc1;
    case kColTpc2: return &l.Tpc2;
    default: return nullptr;
    }
}

QString CeldaPlantilla(const LineaPlantilla& l, int id)
{
    // The cast lets both overloads share one switch. Nothing is written through the pointer, and
    // the caller gets a copy of the text, empty for an unknown id.
    const QString* c = CeldaPlantilla(const_cast<LineaPlantilla&>(l), id);
    return c ? *c : QString();
}

std::optional<Importe> LeeCeldaPlantilla(int id, const QString& celda)
{
    // The test is on kColPts alone, so any other id is read with the argument 4, whether or not it
    // is a percentage.
    return id == kColPts ? LeeImporte(celda) : LeeImporte(celda, 4);
}

QString FormateaPtsPlantilla(const QString& celda)
{
    if (const auto v = LeeCeldaPlantilla(kColPts, celda))
        return FormateaImporte(*v);
    // Text that cannot be read as an amount stays as typed so the user can correct it, while a
    // blank cell shows a formatted zero.
    return celda.trimmed().isEmpty() ? FormateaImporte(Importe()) : celda;
}

QString FormateaTpcPlantilla(const QString& celda)
{
    // Both percentage columns are read the same way, so the id of the first serves for either.
    // Unlike an amount, unreadable text becomes zero here and shows as "0,00"; 12.5 shows as
    // "12,50".
    const double v = LeeCeldaPlantilla(kColTpc1, celda).value_or(Importe()).aDouble();
    return QString::number(v, 'f', 2).replace(u'.', u',');
}

// The answer is the whole new text of the cell, not the key; nothing means the key is refused.
// With `fresco` the key replaces the text instead of being added to it.
std::optional<QString> TeclaCeldaPlantilla(int id, QChar tecla, const QString& texto, bool fresco, int fila,
    const QString& formulario)
{
    int k = tecla.unicode();
    if (FiltraTeclaTexto(k) == 0)
        return std::nullopt;
    const QString c = QString(QChar(k));
    const QString mayus = c.toUpper();
    const bool vacia = fresco || texto.isEmpty();
    const ConstantesDalVex& K = Constantes();
    auto pon = [&](const QString& s) -> std::optional<QString> { return fresco ? s : texto + s; };
    // Adds a capital up to `largo` characters. With 2, "A" takes "b" and becomes "AB", and a third
    // key is refused; the first key of a cell is taken without looking at the length.
    auto hasta = [&](int largo) -> std::optional<QString> {
        if (vacia)
            return mayus;
        if (texto.size() < largo)
            return texto + mayus;
        return std::nullopt;
    };
    switch (id) {
    case kColNdLinIgu:
        if (!tecla.isDigit())
            return std::nullopt;
        return pon(c);
    case kColTipoMvto: {
        QStringList validas { QStringLiteral("M") };
        // Only the first row of IVA_IRPF takes T, and its other rows take M or I. The letter
        // replaces the cell, so the text does not grow.
        if (formulario == QLatin1String("IVA_IRPF"))
            validas = fila == 1 ? QStringList { QStringLiteral("T") } : QStringList { "M", "I" };
        if (!validas.contains(mayus))
            return std::nullopt;
        return mayus;
    }
    case kColCdCt:
    case kColDstn:
        if (vacia)
            return tecla.isDigit() ? std::optional<QString>(c) : std::nullopt;
        if (texto.size() >= K.LongCdCt)
            return std::nullopt;
        // The ledger part of a code is digits only, and what follows it may be letters. With
        // LongTit4 at 4, "430" refuses "a" but "4300" becomes "4300A".
        if (texto.size() >= K.LongTit4)
            return texto + mayus;
        return tecla.isDigit() ? std::optional<QString>(texto + c) : std::nullopt;
    case kColCdSe: return hasta(K.LongCdSe);
    case kColCdCo: return hasta(K.LongCdCo);
    case kColTxCo:
        if (vacia)
            return mayus;
        if (texto.size() < K.LongTxCo)
            return texto + c;
        return std::nullopt;
    case kColTipVto: return hasta(2);
    case kColDoH:
        if (mayus != QLatin1String("D") && mayus != QLatin1String("H"))
            return std::nullopt;
        return mayus;
    case kColQueImpto: return pon(mayus);
    case kColPts: {
        const int r = FiltraTeclaImporte(k, texto, K.NdDeciMonedaBase, fresco, false);
        if (r == 0)
            return std::nullopt;
        return pon(QString(QChar(r)));
    }
    case kColTpc1:
    case kColTpc2: {
        // Two characters without a comma are as many whole digits as a percentage takes, so just a
        // separator may follow, and a point is stored as a comma: "21" and "." give "21,".
        if (!fresco && !texto.contains(u',') && texto.size() >= 2) {
            if (c != QLatin1String(".") && c != QLatin1String(","))
                return std::nullopt;
            return texto + QStringLiteral(",");
        }
        const int r = FiltraTeclaDecimal(k, texto, 2, fresco, false);
        if (r == 0)
            return std::nullopt;
        return pon(QString(QChar(r)));
    }
    default: return std::nullopt;
    }
}

} // namespace velmor
