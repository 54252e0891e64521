// Script of the impose edit page "editProperty.html": the value to impose is typed in text1 and
// handed back to the page that opened this one.

function fnLoad() {
    var opener = window.opener;
    if (opener && typeof opener.qdxEditValue === "string")
        document.f1.text1.value = opener.qdxEditValue;
}

function fnUnload() {
}

function fnClose() {
    var opener = window.opener;
    if (opener && typeof opener.qdxImposeValue === "function")
        opener.qdxImposeValue(document.f1.text1.value);
    window.close();
}
