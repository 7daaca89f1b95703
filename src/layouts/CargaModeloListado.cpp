/*
 * Turns the rows of a stored list model into the shared ModeloListado arrays, choosing by each
 * row's Cola what the row is for. CargaModeloListado reads the rows, resets the shared model, then
 * hands each row to frontera or columna or files its Recno itself. The helpers record a failure
 * with PonErr and return false; the loader shows it and stops at the first one. A failure midway
 * leaves the shared model partly filled, so the result must be tested before the arrays are used.
 */
#include "layouts/CargaModeloListado.h"

#include "accounting/ConstantesDalVex.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "layouts/FunListaTbq.h"

namespace velmor
{

namespace
{

// A number read from a model row; a Null raises the loader's failure.
bool numero(const QVariant& v, const char* campo, int cola, qint32& n)
{
    // A Null never reaches toInt, so ok stays false; a Null and a text that is no number end in
    // the same failure, with n at 0.
    bool ok = false;
    n = v.isNull() ? 0 : v.toInt(&ok);
    if (ok)
        return true;
    PonErr(E_FAIL_, QStringLiteral("CargaModeloListado"),
        QStringLiteral("Uso no válido de Null: campo ") + QLatin1String(campo) + QStringLiteral(" de la Cola ")
            + QString::number(cola));
    return false;
}

bool fuenteFrontera(const FilaDefLista& f, CuerpoListado& cuerpo)
{
    // All seven values are tested before one is copied, so a Null leaves the body's font and
    // colour as they were.
    for (const QVariant* v : { &f.Negrita, &f.Cursiva, &f.Fuente, &f.Tamano, &f.Tachado, &f.Subrayado, &f.ForeColor })
        if (v->isNull()) {
            PonErr(E_FAIL_, QStringLiteral("CargaModeloListado"),
                QStringLiteral("Uso no válido de Null: fuente de la Frontera"));
            return false;
        }
    cuerpo.fuente.negrita = f.Negrita.toBool();
    cuerpo.fuente.cursiva = f.Cursiva.toBool();
    cuerpo.fuente.nombre = f.Fuente.toString();
    cuerpo.fuente.tamano = f.Tamano.toDouble();
    cuerpo.fuente.tachado = f.Tachado.toBool();
    cuerpo.fuente.subrayado = f.Subrayado.toBool();
    cuerpo.color = f.ForeColor.toInt();
    return true;
}

bool frontera(const FilaDefLista& f, ModeloListado& m, CuerpoListado& cuerpo)
{
    const QString tx = f.texto(f.TxLin);
    m.ArrRecnoLinea[0] = qint32(f.Recno);
    // Three numbers of five digits, cut at 0, 5 and 10: "001000020000300" gives 100, 200 and 300.
    // A short text fails the size test, and the digit test turns away the signs and blanks that
    // toInt would accept.
    for (int i = 0; i < 3; ++i) {
        const QString trozo = tx.mid(i * 5, 5);
        bool ok = trozo.size() == 5;
        for (QChar c : trozo)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ok) {
            PonErr(E_FAIL_, QStringLiteral("CargaModeloListado"),
                QStringLiteral("La Frontera «") + tx + QStringLiteral("» no tiene tres números de cinco cifras"));
            return false;
        }
        m.ArrFrontera[i] = trozo.toInt();
    }
    m.ConRayado = tx.size() != 15 && tx.mid(15, 1) == QLatin1String("S");
    if (!numero(f.Top, "Top", 0, m.ArrTopLinea[0]) || !numero(f.Height, "Height", 0, m.ArrAltoLinea[0]))
        return false;
    if (!fuenteFrontera(f, cuerpo))
        return false;
    cuerpo.alto = m.ArrAltoLinea[0];
    return true;
}

bool columna(const FilaDefLista& f, ModeloListado& m, CuerpoListado& cuerpo)
{
    // Both branches below append to the same five lists, so with this Recno the six column lists
    // stay in step and one index reads a column across them; the first column row lands at index
    // 1.
    m.ArrRecnoColumna << qint32(f.Recno);
    qint32 alto = 0;
    if (!numero(f.Height, "Height", f.Cola, alto))
        return false;
    m.ArrAltoLinea[0] = alto;
    cuerpo.alto = alto;
    qint32 ancho = 0;
    if (!numero(f.Width, "Width", f.Cola, ancho))
        return false;
    const QString varMem = f.texto(f.VarMem);
    // A column narrower than 100, or without VarMem, keeps its place with -1 markers, so later
    // indexes do not shift. Left is read only in this branch; a Null Left in a marker row is no
    // failure.
    if (ancho >= 100 && !varMem.isEmpty()) {
        qint32 izquierda = 0;
        if (!numero(f.Left, "Left", f.Cola, izquierda))
            return false;
        m.ArrLeftColumna << izquierda;
        m.ArrWidthColumna << ancho;
        m.ArrTituloColumna << f.texto(f.TxLin);
        m.ArrVarMemColumna << varMem;
        m.ArrMascaraColumna << MascaraDecimales(f.NdDeci);
    } else {
        m.ArrLeftColumna << -1;
        m.ArrWidthColumna << -1;
        m.ArrTituloColumna << QStringLiteral("N<");
        m.ArrVarMemColumna << QString();
        m.ArrMascaraColumna << QString();
    }
    return true;
}

} // namespace

ModeloListado& ModeloCargado()
{
    // One instance made on first use; the loader assigns into it, so a reference already handed
    // out shows the new model.
    static ModeloListado m;
    return m;
}

qint32& RecnoLogo()
{
    static qint32 r = 0;
    return r;
}

QString MascaraDecimales(const QVariant& ndDeci)
{
    bool ok = false;
    const int d = ndDeci.isNull() ? 0 : ndDeci.toInt(&ok);
    return ok ? MascaraDeImporte(d) : QString();
}

bool CargaModeloListado(const QString& listado, const QString& modelo, CuerpoListado& cuerpo)
{
    bool ok = false;
    const QList<FilaDefLista> filas = LeeModelo(listado, modelo, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return false;
    }
    if (filas.isEmpty()) {
        AvisaSinDefinicionListado(listado, modelo);
        return false;
    }
    ModeloListado& m = ModeloCargado();
    m = ModeloListado();
    RecnoLogo() = 0;
    bool conFrontera = false;
    for (const FilaDefLista& f : filas) {
        const QString se = f.texto(f.SeImprime);
        bool bien = true;
        // Cola 1 to 699 is header or footer, 701 to 949 a column, 951 to 962 a line. Other values,
        // such as 700 or 950, are passed over without a failure.
        if (f.Cola == 0) {
            bien = frontera(f, m, cuerpo);
            conFrontera = true;
        } else if (f.Cola > 0 && f.Cola < 700) {
            if (se != QLatin1String("NN"))
                (f.texto(f.ZonaCampo) == QLatin1String("C") ? m.ArrRecnoCabecera : m.ArrRecnoPie) << qint32(f.Recno);
        } else if (f.Cola > 700 && f.Cola < 950) {
            bien = columna(f, m, cuerpo);
        } else if (f.Cola > 950 && f.Cola <= 962) {
            if (se != QLatin1String("NN")) {
                // Cola 951 fills element 1 and 962 element 12, the last of the 13. A row marked
                // "NN" leaves its -1 in place.
                const int k = f.Cola - 950;
                m.ArrRecnoLinea[k] = qint32(f.Recno);
                bien = numero(f.Height, "Height", f.Cola, m.ArrAltoLinea[k])
                    && numero(f.Top, "Top", f.Cola, m.ArrTopLinea[k]);
            }
        } else if (f.Cola == 999) {
            RecnoLogo() = qint32(f.Recno);
        }
        if (!bien) {
            MuestraErrorProducido();
            return false;
        }
    }
    // The frontier may come anywhere among the rows, so its absence is known only after the last
    // one.
    if (conFrontera)
        return true;
    AvisaModeloSinFrontera(listado, modelo);
    return false;
}

} // namespace velmor
