/*
 * Reads a document model and paints or prints its sheets from the rows of the preview table.
 * CargaModeloDocto has to succeed first, because it leaves in the VistaDocto the element list and
 * the slot height that painting relies on. PintaHojaDocto then fetches the rows of a sheet and
 * gives each row one slot, where every listed element gets its text from the row, the sheet number
 * or the named values. Printing runs through the same painter, handed over as a callback. A
 * failure while painting does not stop the sheet, and falloAvisado keeps it to one message.
 */
#include "layouts/FunVisuDocto.h"

#include "core/ErroresBd.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/PintaLogoModelo.h"
#include "layouts/TransitorioFunLista.h"

#include <QSqlError>
#include <algorithm>
#include <cmath>

namespace velmor
{

namespace
{

const QString kVentanaVisuDocto = QStringLiteral("frmVisuLisDoctoAdo");

void avisaFalloHoja(VistaDocto& v)
{
    if (v.falloAvisado)
        return;
    // Raised before the box opens, so a repaint that comes in while it is open returns at the
    // check above. ImprimeHojasDocto lowers it for each run.
    v.falloAvisado = true;
    MuestraErrorProducido();
}

// The variable an element names: its VarMem without the alignment mark.
QString nombreVariableElemento(const QVariant& varMem)
{
    if (varMem.isNull())
        return QString();
    QString s = varMem.toString();
    // Takes off one mark at most: ">TOTAL" gives "TOTAL", and a text without a mark is returned
    // whole.
    if (s.startsWith(QLatin1Char('<')) || s.startsWith(QLatin1Char('>')))
        s.remove(0, 1);
    return s;
}

// A null QString can be bound as SQL NULL, and a comparison with NULL finds no row; an empty key
// has to be bound as an empty text.
QString claveNoNula(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// The preview rows of sheet p: from its first row, sought by its keys, at most
// NdDoctosHoja rows in index order. Empty when the first row is not there; false on a
// failed read (error pending).
bool leeFilasHoja(VistaDocto& v, int p, QList<QSqlRecord>& filas)
{
    filas.clear();
    const TablaVistaPrevia& t = v.entrada->RsVistaPrevia;
    const InicioHoja& h = v.entrada->ArrInicioHoja.at(p);
    qint64 recno = 0;
    // Without a table or a numeric VM_Recno the sheet counts as empty, not as failed.
    if (!t.valida() || !NumeroHoja(h.VM_Recno, recno))
        return true;
    // The statement is prepared again only when the table changes; from sheet to sheet only the
    // bound values differ.
    if (!v.buscaHoja || v.tablaBuscaHoja != t.tabla) {
        v.buscaHoja = std::make_unique<QSqlQuery>(t.base.db());
        v.buscaHoja->setForwardOnly(true);
        v.tablaBuscaHoja = t.tabla;
        // The three keys are compared as one value, in the same order as the sort: ("A", 1, 9)
        // comes before ("A", 2, 1). Comparing each column on its own would lose that second row
        // when seeking from the first.
        if (!v.buscaHoja->prepare(QStringLiteral("SELECT * FROM ") + t.base.tabla(t.tabla)
                + QStringLiteral(" WHERE (VM_Index, VM_Zona, VM_Recno) >= (?, ?, ?)"
                                 " ORDER BY VM_Index, VM_Zona, VM_Recno LIMIT ?"))) {
            PonErrDeSql(v.buscaHoja->lastError());
            // Dropped so that the next call prepares it again and does not execute a statement
            // that failed to prepare.
            v.buscaHoja.reset();
            return false;
        }
    }
    QSqlQuery& q = *v.buscaHoja;
    q.bindValue(0, claveNoNula(h.VM_Index));
    q.bindValue(1, claveNoNula(h.VM_Zona));
    q.bindValue(2, recno);
    q.bindValue(3, v.NdDoctosHoja);
    if (!q.exec()) {
        PonErrDeSql(q.lastError());
        return false;
    }
    while (q.next()) {
        const QSqlRecord r = q.record();
        // The seek stops at the next higher key when the first row is gone. Leaving here keeps
        // another sheet's documents from being painted on this one.
        if (filas.isEmpty() && !EsInicioHoja(r, h))
            break;
        filas.append(r);
    }
    q.finish();
    return true;
}

} // namespace

// Each check shows its own message before returning false. By then the lists may be partly filled,
// so the caller must not go on to paint.
bool CargaModeloDocto(VistaDocto& v)
{
    bool ok = false;
    const QList<FilaDefLista> filas = LeeModelo(v.QueListado, v.QueModelo, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return false;
    }
    if (filas.isEmpty()) {
        AvisaSinDefinicionListado(v.QueListado, v.QueModelo);
        return false;
    }
    // The row with Cola 0 carries the documents per sheet, so a model that does not begin with it
    // is refused.
    if (filas.first().Cola != 0) {
        AvisaModeloSinFrontera(v.QueListado, v.QueModelo);
        return false;
    }
    // The 0 in front makes elements count from 1, and a list shorter than 2 means there is nothing
    // to paint. RecnoLogo is shared outside this preview, so it is cleared in case this model has
    // no logo.
    v.RecnosElementos = { 0 };
    v.filasModelo.clear();
    RecnoLogo() = 0;
    for (const FilaDefLista& f : filas) {
        if (f.Cola == 0) {
            bool esNumero = false;
            const int nd = f.NdDeci.isNull() ? 0 : f.NdDeci.toInt(&esNumero);
            // A Null leaves esNumero false and so fails here together with texts that are not
            // numbers.
            if (!esNumero || nd < 1 || nd > 4) {
                PonErr(f.NdDeci.isNull() ? ErrUsoNulo : E_FAIL_, kVentanaVisuDocto,
                    QStringLiteral("Documentos por Hoja del modelo ") + v.QueListado + QLatin1Char('/')
                        + v.QueModelo + QStringLiteral(" (NdDeci de la Frontera) no está entre 1 y 4: ")
                        + (f.NdDeci.isNull() ? QStringLiteral("Nulo") : f.NdDeci.toString()));
                MuestraErrorProducido();
                return false;
            }
            v.NdDoctosHoja = nd;
            const int alto = AltoHojaDocumento(v.QueListado, v.QueModelo, 0, QStringLiteral("G"));
            // Whole division: a sheet 16000 high with 3 documents gives slots of 5333, and 1 is
            // left over at the bottom.
            v.AltoDocto = alto / nd;
        } else if (f.Cola == 999) {
            if (f.ZonaCampo.isNull() || f.ZonaCampo.toString() != QLatin1String("I")) {
                MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Existe Cola = 999 y no es Imagen") + SaltosDeLinea(4),
                    vbCritical, QStringLiteral("Registro con Cola = 999 y no es Imagen"));
                return false;
            }
            RecnoLogo() = qint32(f.Recno);
        } else if (f.Cola > 699) {
            MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Existe Cola > 699") + SaltosDeLinea(4), vbCritical,
                QStringLiteral("Registro con Cola > 699"));
            return false;
        } else if (f.Cola >= 1 && !f.SeImprime.isNull() && f.SeImprime.toString() == QLatin1String("S")) {
            // Only Cola 1 to 699 with SeImprime exactly "S" gets here; other rows are passed over
            // without a message.
            v.RecnosElementos.append(f.Recno);
            v.filasModelo.insert(f.Recno, f);
        }
    }
    return true;
}

void PintaHojaDocto(VistaDocto& v, int p, LienzoTwips& lienzo)
{
    // Set before painting because DimeValorVariable reads the sheet number from here.
    v.NdHoja = p;
    if (v.RecnosElementos.size() < 2 || !v.entrada || p < 1 || p > v.NdHojas())
        return;
    QList<QSqlRecord> filas;
    if (!leeFilasHoja(v, p, filas)) {
        avisaFalloHoja(v);
        return;
    }
    for (int i = 1; i <= filas.size(); ++i) {
        // Slot 1 has no offset; with an AltoDocto of 8000 the second document starts at 8000. A
        // logo that fails does not keep the elements from being painted.
        if (!PintaLogoModelo(lienzo, (i - 1) * v.AltoDocto))
            avisaFalloHoja(v);
        for (qsizetype j = 1; j < v.RecnosElementos.size(); ++j) {
            const auto e = v.filasModelo.constFind(v.RecnosElementos.at(j));
            if (e == v.filasModelo.cend())
                continue;
            if (!PintaCampoDocto(v, *e, filas.at(i - 1), i, lienzo))
                avisaFalloHoja(v);
        }
    }
}

bool PintaCampoDocto(
    const VistaDocto& v, const FilaDefLista& elemento, const QSqlRecord& fila, int i, LienzoTwips& lienzo)
{
    const FilaDefLista& e = elemento;
    if (e.SeImprime.isNull() || e.SeImprime.toString() != QLatin1String("S"))
        return true;
    const std::pair<const char*, const QVariant*> necesarios[] = { { "Top", &e.Top }, { "Left", &e.Left },
        { "Width", &e.Width }, { "Negrita", &e.Negrita }, { "Cursiva", &e.Cursiva }, { "Fuente", &e.Fuente },
        { "Tamaño", &e.Tamano }, { "Tachado", &e.Tachado }, { "Subrayado", &e.Subrayado },
        { "ForeColor", &e.ForeColor } };
    // Checked before any conversion, since a Null QVariant would turn quietly into 0, false or an
    // empty text.
    for (const auto& [campo, valor] : necesarios)
        if (valor->isNull()) {
            PonErr(ErrUsoNulo, QStringLiteral("PintaCampoDocto"),
                QStringLiteral("Uso no válido de Null: campo ") + QString::fromUtf8(campo)
                    + QStringLiteral(" del elemento Cola=") + QString::number(e.Cola) + QStringLiteral(" de ")
                    + e.QueListado + QLatin1Char('/') + e.QueModelo);
            return false;
        }
    // Top is relative to the slot: a Top of 500 in slot 2, with slots of 8000, paints at 8500.
    const int top = e.Top.toInt() + (i - 1) * v.AltoDocto;
    FuenteTwips f;
    f.negrita = e.Negrita.toBool();
    f.cursiva = e.Cursiva.toBool();
    f.nombre = e.Fuente.toString();
    f.tamano = e.Tamano.toDouble();
    f.tachado = e.Tachado.toBool();
    f.subrayado = e.Subrayado.toBool();
    lienzo.PonFuente(f);
    lienzo.PonColor(qint32(e.ForeColor.toLongLong()));
    QString texto = DimeTextoElemento(v, e, fila);
    const bool derecha = !e.VarMem.isNull() && e.VarMem.toString().startsWith(QLatin1Char('>'));
    int x = e.Left.toInt();
    if (v.entrada && v.entrada->CamposEnSuCaja) {
        // A text wider than its box is printed smaller, down to 4 points, and only
        // then shortened.
        const int ancho = e.Width.toInt();
        // The measuring function puts each font it is asked about on the canvas, so the chosen one
        // has to be put again afterwards.
        lienzo.PonFuente(FuenteQueCabe(f, ancho, [&](const FuenteTwips& g) {
            lienzo.PonFuente(g);
            return lienzo.AnchoTexto(texto);
        }));
        EtiquetaTwips caja;
        caja.width = ancho;
        caja.alineacion = derecha ? Alineacion::Derecha : Alineacion::Izquierda;
        caja.texto = texto;
        int desplazamiento = 0;
        texto = AjustaEtiqueta(caja, [&lienzo](const QString& t) { return lienzo.AnchoTexto(t); }, &desplazamiento);
        x += desplazamiento;
    } else if (derecha) {
        // The text ends at the right edge of the box: Left 1000, Width 2000 and a text 600 wide
        // start it at 2400.
        x = e.Left.toInt() + e.Width.toInt() - lienzo.AnchoTexto(texto);
    }
    lienzo.Texto(x, top, texto);
    return true;
}

QString DimeTextoElemento(const VistaDocto& v, const FilaDefLista& elemento, const QSqlRecord& fila)
{
    const QString nombre = nombreVariableElemento(elemento.VarMem);
    // A variable wins over the fixed text even when its value is empty; TxLin is not a fallback
    // for it.
    if (!nombre.isEmpty())
        return DimeValorVariable(v, fila, nombre);
    return elemento.TxLin.isNull() ? QString() : elemento.TxLin.toString();
}

QString DimeValorVariable(const VistaDocto& v, const QSqlRecord& fila, const QString& nombre)
{
    // The row is asked first, so a column hides a named value or NdHoja of the same name. The
    // search ignores case.
    const int k = fila.indexOf(nombre);
    if (k >= 0)
        return fila.isNull(k) ? QString() : fila.value(k).toString();
    const QString mayusculas = nombre.toUpper();
    if (mayusculas == QLatin1String("NDHOJA"))
        return QString::number(v.NdHoja);
    // Pairs are read from position 1, and the first match wins over later duplicates.
    if (v.entrada)
        for (qsizetype m = 1; m < v.entrada->ArrValoresVarMem.size(); ++m)
            if (v.entrada->ArrValoresVarMem.at(m).nombre.toUpper() == mayusculas)
                return v.entrada->ArrValoresVarMem.at(m).valor;
    return mayusculas;
}

namespace
{

// The name of a print from sheet p: the model and the key of the sheet's first document,
// or, when the rows have no key, its first printed field (the document's number).
QString nombreImpresionDocto(VistaDocto& v, int p)
{
    if (!v.entrada || p < 1 || p > v.NdHojas())
        return NombreImpresion(v.QueListado, v.QueModelo, QString());
    QString clave = v.entrada->ArrInicioHoja.at(p).VM_Index.trimmed();
    QList<QSqlRecord> filas;
    // The rows are read only when the sheet has no key; the search ends at the first element whose
    // text is not blank.
    if (clave.isEmpty() && leeFilasHoja(v, p, filas) && !filas.isEmpty())
        for (qsizetype j = 1; j < v.RecnosElementos.size() && clave.isEmpty(); ++j) {
            const auto e = v.filasModelo.constFind(v.RecnosElementos.at(j));
            if (e != v.filasModelo.cend() && !nombreVariableElemento(e->VarMem).isEmpty()
                && e->SeImprime.toString() == QLatin1String("S"))
                clave = DimeTextoElemento(v, *e, filas.first()).trimmed();
        }
    return NombreImpresion(v.QueListado, v.QueModelo, clave);
}

} // namespace

bool ImprimeHojasDocto(VistaDocto& v, int a, int b, int s)
{
    v.falloAvisado = false;
    return ImprimeHojas(
        v.NdHojas(), a, b, s,
        [&v](int p, LienzoTwips& papel) {
            PintaHojaDocto(v, p, papel);
            // Always true, so a field that cannot be painted does not cut the run short.
            return true;
        },
        nombreImpresionDocto(v, a));
}

} // namespace velmor
