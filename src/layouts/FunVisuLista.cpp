/*
 * Composes the sheets of a list on a canvas, for the screen or the printer. Carga must come first:
 * it copies the loaded model and keeps its rows by Recno. ComponeHoja then sets NdHoja, reads the
 * rows of the sheet and paints from back to front: ruling, logo, header, column titles, lines and
 * footer. Two pieces of state tie the methods together: PosicionY, which moves down as lines are
 * painted, and the current row set by ponFila, from which the text methods read their fields.
 */
#include "layouts/FunVisuLista.h"

#include "accounting/ConstantesDalVex.h"
#include "core/ErroresBd.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/ElementoModelo.h"
#include "layouts/FunConfigComun.h"
#include "layouts/FunVistaPrevia.h"
#include "layouts/PintaLogoModelo.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <limits>

namespace velmor
{

namespace
{

constexpr std::int32_t kErrDesbordamiento = 6;
constexpr std::int32_t kErrSubindice = 9;
constexpr std::int32_t kErrSinRegistroActual = 3021;

} // namespace

ComposicionLista::ComposicionLista(const EntradaVistaLista& entrada)
    : m_entrada(entrada)
{
}

ComposicionLista::~ComposicionLista() = default;

bool ComposicionLista::Carga(const QString& listado, const QString& modelo)
{
    if (!CargaModeloListado(listado, modelo, m_cuerpo))
        return false;
    m_queListado = listado;
    m_queModelo = modelo;
    m_modelo = ModeloCargado();
    // A copy of shared state that loading another model overwrites; ComponeHoja puts it back
    // before painting the logo.
    m_recnoLogo = RecnoLogo();
    m_filas.clear();
    for (const FilaDefLista& f : LeeModelo(listado, modelo))
        m_filas.insert(f.Recno, f);
    return true;
}

// The pointer leads into m_filas, so it must not be kept across another Carga.
const FilaDefLista* ComposicionLista::fila(qint64 recno) const
{
    const auto it = m_filas.constFind(recno);
    return it == m_filas.constEnd() ? nullptr : &it.value();
}

bool ComposicionLista::ColumnaVisible(const FilaDefLista& columna) const
{
    const int i = columna.Cola - 700;
    // The first two characters of a title are not printed, so 3 is the least that leaves something
    // to show. The -1 makes a column missing from the arrays fail the test. Cola 703 is column 3.
    return columna.texto(columna.TxLin).size() >= 3 && m_modelo.ArrWidthColumna.value(i, -1) > 99
        && m_modelo.ArrLeftColumna.value(i, -1) >= 0;
}

// The first two letters of SeImprime decide, together with the zone. With 3 sheets, G can print
// only on sheet 3 and A on sheets 2 and 3, both by the second letter, while Y can print on sheets
// 1 and 2 by the first. On a single sheet either letter is enough.
bool ComposicionLista::SeImprimeLineaEspecial(const FilaDefLista& linea) const
{
    const QString s = linea.texto(linea.SeImprime);
    const bool primera = s.mid(0, 1) == QLatin1String("S");
    const bool siguientes = s.mid(1, 1) == QLatin1String("S");
    const int n = NdHojas();
    if (n == 1)
        return primera || siguientes;
    const QString z = linea.texto(linea.ZonaCampo);
    if (z == QLatin1String("G"))
        return NdHoja == n && siguientes;
    if (z == QLatin1String("Y"))
        return NdHoja < n && primera;
    if (z == QLatin1String("A"))
        return NdHoja > 1 && siguientes;
    if (z.size() == 1 && z.at(0) >= u'1' && z.at(0) <= u'9')
        return primera || siguientes;
    return false;
}

// In zone C the first letter rules sheet 1 and the second all later ones; elsewhere the second
// letter rules the last sheet and the first all others. With "SN" and 3 sheets, a C element prints
// on sheet 1 and any other on sheets 1 and 2.
bool ComposicionLista::SeImprimeEnHoja(const FilaDefLista& elemento) const
{
    const QString s = elemento.texto(elemento.SeImprime);
    const QString primera = s.mid(0, 1);
    const QString siguientes = s.mid(1, 1);
    if (NdHojas() == 1)
        return primera == QLatin1String("S") || siguientes == QLatin1String("S");
    QString decide;
    if (elemento.texto(elemento.ZonaCampo) == QLatin1String("C"))
        decide = NdHoja == 1 ? primera : siguientes;
    else
        decide = NdHoja == NdHojas() ? siguientes : primera;
    return decide == QLatin1String("S");
}

// Looks in turn at the sheet number, the named values and the fields of the current row. A named
// value therefore hides a field of the same name, and an unknown name is printed in capitals.
QString ComposicionLista::ValorDeVariable(const QString& nombre) const
{
    if (nombre.compare(QLatin1String("NdHoja"), Qt::CaseInsensitive) == 0)
        return QString::number(NdHoja);
    // A variable that cannot be read shows the error box and prints its name.
    const auto falla = [&](std::int32_t numero, const QString& descripcion) {
        PonErr(numero, QStringLiteral("ValorDeVariable"), descripcion);
        MuestraErrorProducido();
        return nombre.toUpper();
    };
    // Position 0 is not a pair, so a list without values still has one entry; a wholly empty list
    // is an error.
    if (m_entrada.ArrValoresVarMem.isEmpty())
        return falla(kErrSubindice, QStringLiteral("Subíndice fuera del intervalo"));
    for (qsizetype i = 1; i < m_entrada.ArrValoresVarMem.size(); ++i)
        if (m_entrada.ArrValoresVarMem.at(i).nombre.toUpper() == nombre.toUpper())
            return m_entrada.ArrValoresVarMem.at(i).valor;
    const int j = m_fila.indexOf(nombre);
    if (j < 0)
        return nombre.toUpper();
    // Tested only once the name is known to be a field, so the sheet number, named values and
    // unknown names work without a row.
    if (m_sinFila)
        return falla(kErrSinRegistroActual,
            QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un "
                           "registro actual."));
    const QVariant v = m_fila.value(j);
    if (v.isNull())
        return QString();
    switch (m_entrada.tipo(nombre)) {
    case TipoCelda::Numero:
        // As the regional settings write a number: decimal comma, no trailing zeros.
        return NumeroPlano(ImporteDe(v));
    case TipoCelda::Fecha:
        return FechaDe(v).toString(QStringLiteral("dd/MM/yyyy"));
    case TipoCelda::Otro:
        return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case TipoCelda::Texto:
        break;
    }
    return v.toString();
}

QString ComposicionLista::TextoDeElemento(const FilaDefLista& elemento) const
{
    const QString varMem = elemento.texto(elemento.VarMem);
    const QString zona = elemento.texto(elemento.ZonaCampo);
    QString nombre = varMem;
    // The alignment mark is taken off only in zones C and P; elsewhere it stays part of the name
    // that is looked up.
    if (zona == QLatin1String("C") || zona == QLatin1String("P")) {
        if (varMem.startsWith(QLatin1Char('<')) || varMem.startsWith(QLatin1Char('>')))
            nombre = varMem.mid(1);
    }
    if (!nombre.isEmpty())
        return ValorDeVariable(nombre);
    return elemento.texto(elemento.TxLin);
}

// Unlike ValorDeVariable, numbers go through the column's mask, and a field that is not in the row
// gives an empty cell.
QString ComposicionLista::TextoCelda(const QString& campo, const QString& mascara) const
{
    const int j = m_fila.indexOf(campo);
    if (j < 0)
        return QString();
    const QVariant v = m_fila.value(j);
    switch (m_entrada.tipo(campo)) {
    case TipoCelda::Numero:
        return v.isNull() ? QString() : FormateaImporte(ImporteDe(v), mascara);
    case TipoCelda::Fecha:
        return v.isNull() ? QString() : FechaDe(v).toString(QStringLiteral("dd/MM/yyyy"));
    case TipoCelda::Otro:
        return QStringLiteral("MelMelMel");
    case TipoCelda::Texto:
        break;
    }
    return v.isNull() ? QString() : v.toString();
}

void ComposicionLista::PintaRayas(LienzoTwips& l)
{
    if (!m_modelo.ConRayado)
        return;
    const ModeloListado& m = m_modelo;
    // The values are 16-bit: one beyond shows the error box and keeps its previous value.
    const auto pon = [](int& v, qint64 valor) {
        if (valor < std::numeric_limits<qint16>::min() || valor > std::numeric_limits<qint16>::max()) {
            PonErr(kErrDesbordamiento, QStringLiteral("PintaRayas"), QStringLiteral("Desbordamiento"));
            MuestraErrorProducido();
            return;
        }
        v = int(valor);
    };
    RayadoLista r;
    pon(r.y2, m.ArrFrontera.value(0));
    for (qsizetype i = 1; i < m.ArrLeftColumna.size(); ++i) {
        const qint64 left = m.ArrLeftColumna.at(i);
        // Columns at 104 or less get no vertical line and do not widen the frame.
        if (left > 104) {
            int x = 0;
            pon(x, left);
            // Has to be asked before the column is added, so that x2 keeps the left edge of the
            // first ruled column. x3 is overwritten each time and ends as the right edge of the
            // last. Columns at 200 and 1200, the second 800 wide, give x2 = 200 and x3 = 2000.
            if (r.columnas.isEmpty())
                pon(r.x2, left);
            r.columnas << x;
            pon(r.x3, left + m.ArrWidthColumna.value(i));
        }
    }
    pon(r.y3, qint64(r.y2) + m.ArrAltoLinea.value(0) + m.ArrTopLinea.value(0));
    const int banda = NdHoja == 1 ? 11 : 10;
    pon(r.y4, qint64(m.ArrFrontera.value(1)) + m.ArrTopLinea.value(banda));
    pon(r.y5, qint64(r.y4) + m.ArrAltoLinea.value(banda));
    // The outer frame lies 30 outside the inner one, so it is worked out once the inner edges are
    // final: x2 = 200 and x3 = 2000 give x1 = 170 and x4 = 2030.
    pon(r.y1, qint64(r.y2) - 30);
    pon(r.y6, qint64(r.y5) + 30);
    pon(r.x1, qint64(r.x2) - 30);
    pon(r.x4, qint64(r.x3) + 30);
    PintaRayado(l, r);
}

void ComposicionLista::PintaElemento(const FilaDefLista& e, LienzoTwips& l)
{
    if (!SeImprimeEnHoja(e))
        return;
    const QString texto = TextoDeElemento(e);
    if (texto.isEmpty())
        return;
    // The font goes on before AnchoTexto, whose result depends on it.
    l.PonFuente(FuenteDeFila(e));
    l.PonColor(e.ForeColor.toInt());
    const int w = l.AnchoTexto(texto);
    int left = e.Left.toInt();
    if (e.texto(e.VarMem).startsWith(QLatin1Char('>')))
        left = int(std::nearbyint(e.Left.toDouble() + e.Width.toDouble())) - w;
    l.Texto(left, e.Top.toInt(), texto);
}

void ComposicionLista::PintaTitulosColumna(const FilaDefLista& c, LienzoTwips& l)
{
    if (!ColumnaVisible(c))
        return;
    const int i = c.Cola - 700;
    EtiquetaTwips e;
    e.top = m_modelo.ArrFrontera.value(0);
    e.left = m_modelo.ArrLeftColumna.value(i);
    e.width = m_modelo.ArrWidthColumna.value(i);
    e.fuente = FuenteDeFila(c);
    e.color = c.ForeColor.toInt();
    const QString titulo = m_modelo.ArrTituloColumna.value(i);
    // The first two characters are dropped from the printed text, but the alignment is asked of
    // the whole title.
    e.texto = titulo.mid(2);
    e.alineacion = AlineacionDeTitulo(titulo);
    ImprimeEtiquetaAjustada(l, e);
}

void ComposicionLista::PintaLineaDetalle(LienzoTwips& l)
{
    const ModeloListado& m = m_modelo;
    EtiquetaTwips e;
    e.top = PosicionY;
    e.fuente = m_cuerpo.fuente;
    e.color = m_cuerpo.color;
    // The same label serves every column, so whatever varies between columns must be set on each
    // turn; top, font and colour hold for the whole line.
    for (qsizetype i = 1; i < m.ArrWidthColumna.size(); ++i) {
        if (m.ArrWidthColumna.at(i) <= 0)
            continue;
        const QString campo = m.ArrVarMemColumna.value(i);
        e.texto = TextoCelda(campo, m.ArrMascaraColumna.value(i));
        e.encoge = m_entrada.tipo(campo) == TipoCelda::Numero;
        e.left = m.ArrLeftColumna.at(i);
        e.width = m.ArrWidthColumna.at(i);
        e.alineacion = AlineacionDeTitulo(m.ArrTituloColumna.value(i));
        ImprimeEtiquetaAjustada(l, e);
    }
}

void ComposicionLista::PintaLineaEspecial(int k, LienzoTwips& l)
{
    // A line the model lacks yields -1, which finds no row, and nothing is painted.
    const FilaDefLista* linea = fila(m_modelo.ArrRecnoLinea.value(k, -1));
    if (!linea || !SeImprimeLineaEspecial(*linea))
        return;
    const ModeloListado& m = m_modelo;
    EtiquetaTwips e;
    e.top = PosicionY;
    e.fuente = FuenteDeFila(*linea);
    e.color = linea->ForeColor.toInt();
    // A non-zero NdDeci names a field for the line's own text further down, and the text and date
    // columns are then left blank.
    const bool conDecimales = EnteroDeModelo(linea->NdDeci).has_value() && linea->NdDeci.toInt() != 0;
    for (qsizetype i = 1; i < m.ArrWidthColumna.size(); ++i) {
        if (m.ArrWidthColumna.at(i) < 1)
            continue;
        const QString campo = m.ArrVarMemColumna.value(i);
        bool existe = false;
        const TipoCelda tipo = m_entrada.tipo(campo, &existe);
        QString texto;
        if (existe && tipo == TipoCelda::Numero) {
            const QString mascara = m.ArrMascaraColumna.value(i);
            if (k == 10 || k == 11)
                texto = FormateaImporte(m_entrada.total(int(i), NdHoja), mascara);
            else if (k == 12)
                texto = FormateaImporte(m_entrada.total(int(i), NdHoja - 1), mascara);
            else
                texto = TextoCelda(campo, mascara);
        } else if (k < 10 && !conDecimales && (tipo == TipoCelda::Texto || tipo == TipoCelda::Fecha)) {
            texto = TextoCelda(campo, QString());
        }
        if (texto.isEmpty())
            continue;
        e.texto = texto;
        e.encoge = existe && tipo == TipoCelda::Numero;
        e.left = m.ArrLeftColumna.at(i);
        e.width = m.ArrWidthColumna.at(i);
        e.alineacion = AlineacionDeTitulo(m.ArrTituloColumna.value(i));
        ImprimeEtiquetaAjustada(l, e);
    }
    // The position counts from 0 in the row, but 0 here means no field, so the first field cannot
    // be chosen.
    const int d = k <= 9 && EnteroDeModelo(linea->NdDeci).has_value() ? linea->NdDeci.toInt() : 0;
    QString texto;
    if (d != 0) {
        // A text field of the row at position d that holds a value, even an empty one.
        const bool enFila = d >= 0 && d < m_fila.count();
        bool esCampo = false;
        const TipoCelda tipo = enFila ? m_entrada.tipo(m_fila.fieldName(d), &esCampo) : TipoCelda::Otro;
        // The declared type decides when the field has one; otherwise the type of the column in
        // the query does.
        const bool esTexto
            = enFila && (esCampo ? tipo == TipoCelda::Texto : m_fila.field(d).metaType().id() == QMetaType::QString);
        texto = esTexto && !m_fila.isNull(d) ? m_fila.value(d).toString() : linea->texto(linea->TxLin);
    } else {
        texto = linea->texto(linea->TxLin);
        // Only these two spellings stand for no text; "Xxx" would be printed.
        if (texto.compare(QLatin1String("xxx"), Qt::CaseSensitive) == 0 || texto == QLatin1String("XXX"))
            texto.clear();
    }
    if (texto.isEmpty())
        return;
    e.texto = texto;
    e.encoge = false;
    e.left = linea->Left.toInt();
    e.alineacion = Alineacion::Izquierda;
    // The columns may have left another font on the canvas, so the line's own is put back before
    // measuring. The label is then exactly as wide as its text.
    l.PonFuente(e.fuente);
    e.width = l.AnchoTexto(texto);
    ImprimeEtiquetaAjustada(l, e);
}

void ComposicionLista::ponFila(const QSqlRecord* fila)
{
    m_sinFila = !fila;
    // Without a row the record still carries the field names, so a lookup can tell a field with no
    // row from an unknown name. leeFilasHoja must have run before, as it supplies them.
    m_fila = fila ? *fila : m_camposFilas;
}

bool ComposicionLista::leeFilasHoja(int p, QList<QSqlRecord>& filas)
{
    const TablaVistaPrevia& t = m_entrada.RsVistaPrevia;
    if (!t.valida())
        return true;
    // A sheet runs up to, but not including, the first row of the next; the last one has no upper
    // bound. The two SQL texts differ, so each has its own prepared statement.
    const bool ultima = p >= NdHojas();
    std::unique_ptr<QSqlQuery>& q = ultima ? m_buscaUltima : m_busca;
    if (!q) {
        q = std::make_unique<QSqlQuery>(t.base.db());
        q->setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT * FROM ") + t.base.tabla(t.tabla)
            + QStringLiteral(" WHERE (VM_Index, VM_Zona, VM_Recno) >= (?, ?, ?)")
            + (ultima ? QString() : QStringLiteral(" AND (VM_Index, VM_Zona, VM_Recno) < (?, ?, ?)"))
            + QStringLiteral(" ORDER BY VM_Index, VM_Zona, VM_Recno");
        if (!q->prepare(sql)) {
            PonErrDeSql(q->lastError());
            q.reset();
            return false;
        }
    }
    const InicioHoja& a = m_entrada.ArrInicioHoja.at(p);
    q->bindValue(0, a.VM_Index);
    q->bindValue(1, a.VM_Zona);
    q->bindValue(2, a.VM_Recno.toLongLong());
    if (!ultima) {
        const InicioHoja& b = m_entrada.ArrInicioHoja.at(p + 1);
        q->bindValue(3, b.VM_Index);
        q->bindValue(4, b.VM_Zona);
        q->bindValue(5, b.VM_Recno.toLongLong());
    }
    if (!q->exec()) {
        PonErrDeSql(q->lastError());
        return false;
    }
    // Taken before the first next(), when the record has the field names but no values yet.
    m_camposFilas = q->record();
    // A page whose first row is not among the rows has none.
    const qsizetype antes = filas.size();
    while (q->next()) {
        const QSqlRecord r = q->record();
        if (filas.size() == antes && !EsInicioHoja(r, a))
            break;
        filas.append(r);
    }
    // next() gives false both at the end and on a failure, and only the error tells them apart. It
    // is read before finish().
    const bool ok = !q->lastError().isValid();
    if (!ok)
        PonErrDeSql(q->lastError());
    q->finish();
    return ok;
}

// Returns false with the error still pending; showing it is left to the caller.
bool ComposicionLista::ComponeHoja(int p, LienzoTwips& l)
{
    if (p < 1 || p > NdHojas()) {
        PonErr(E_FAIL_, QStringLiteral("ComponeHoja"), TextoFueraDeHojas(NdHojas()));
        return false;
    }
    // Set before any painting, since the choice of lines, the totals and the sheet number all read
    // it.
    NdHoja = p;
    QList<QSqlRecord> filas;
    if (!leeFilasHoja(p, filas))
        return false;
    const ModeloListado& m = m_modelo;
    PintaRayas(l);
    RecnoLogo() = m_recnoLogo;
    if (!PintaLogoModelo(l, 0))
        return false;
    // Header elements see the page's first row, footer elements its last one; after the
    // last page the rows stand past their end.
    ponFila(filas.isEmpty() ? nullptr : &filas.first());
    for (qsizetype i = 1; i < m.ArrRecnoCabecera.size(); ++i)
        if (const FilaDefLista* e = fila(m.ArrRecnoCabecera.at(i)))
            PintaElemento(*e, l);
    // A line missing from the model gives a height of -1, so the tests for more than 0 skip it.
    const auto alto = [&](int k) { return m.ArrAltoLinea.value(k, -1); };
    const auto gap = [&](int k) { return m.ArrTopLinea.value(k, -1); };
    // A model without columns prints only its header and footer elements, and its rows are not
    // walked.
    if (m.ArrRecnoColumna.size() > 1) {
        for (qsizetype i = 1; i < m.ArrRecnoColumna.size(); ++i)
            if (const FilaDefLista* c = fila(m.ArrRecnoColumna.at(i)))
                PintaTitulosColumna(*c, l);
        PosicionY = m.ArrFrontera.value(0) + m.ArrFrontera.value(2);
        if (p != 1 && alto(12) > 0) {
            PosicionY += gap(12);
            PintaLineaEspecial(12, l);
            PosicionY += alto(12);
        }
        PosicionY += gap(0);
        bool trasDetalle = true;
        for (const QSqlRecord& r : filas) {
            ponFila(&r);
            const int z = r.value(QStringLiteral("VM_Zona")).toInt();
            if (z == 0) {
                // The height is added before painting. From 1000, with details 200 high, two
                // details fall at 1200 and 1400; a line with gap 50 and height 300 at 1750; the
                // next detail, with its gap of 40, at 1990.
                PosicionY += alto(0);
                if (!trasDetalle)
                    PosicionY += gap(0);
                PintaLineaDetalle(l);
                trasDetalle = true;
            } else if (alto(z) > 0) {
                PosicionY += gap(z) + alto(z);
                PintaLineaEspecial(z, l);
                trasDetalle = false;
            }
        }
        const int k = p == NdHojas() ? 10 : 11;
        // While one more detail would fit, the closing line drops to the lower border; otherwise
        // it follows the rows. With the border at 14000 and details 200 high, 13700 becomes 14000,
        // but 13900 stays.
        if (PosicionY + alto(0) <= m.ArrFrontera.value(1))
            PosicionY = m.ArrFrontera.value(1);
        PosicionY += gap(k);
        if (alto(k) > 0) {
            PintaLineaEspecial(k, l);
            PosicionY += alto(k);
        }
    }
    ponFila(p == NdHojas() || filas.isEmpty() ? nullptr : &filas.last());
    for (qsizetype i = 1; i < m.ArrRecnoPie.size(); ++i)
        if (const FilaDefLista* e = fila(m.ArrRecnoPie.at(i)))
            PintaElemento(*e, l);
    return true;
}

bool ComposicionLista::ImprimeHojas(int a, int b, int s)
{
    // The name is built before the range of sheets is checked, so a is tested here before it is
    // used as an index.
    const QString nombre = NombreImpresion(
        m_queListado, m_queModelo, a >= 1 && a <= NdHojas() ? m_entrada.ArrInicioHoja.at(a).VM_Index : QString());
    // The qualifier is needed because this method hides the free function of the same name.
    return velmor::ImprimeHojas(
        NdHojas(), a, b, s,
        [this](int p, LienzoTwips& papel) {
            if (ComponeHoja(p, papel))
                return true;
            // The print run expects a failure to have been shown already. Here a failed sheet ends
            // the run.
            MuestraErrorProducido();
            return false;
        },
        nombre);
}

} // namespace velmor
