// Script of the impose edit page "editProperty.html": the view opens it with the value to edit
// after "#"; the typed text is posted back to the view, which keeps the cell it belongs to.

function fnLoad() {
    var hash = window.location.hash;
    if (hash.charAt(0) === "#")
        document.f1.text1.value = decodeURIComponent(hash.substring(1));
}

function fnUnload() {
}

function fnClose() {
    if (window.opener)
        window.opener.postMessage(String(document.f1.text1.value), "*");
    window.close();
}
